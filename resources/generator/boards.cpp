// Pictures stored with the two boards: the settlement board and the
// hand-history board, each a frame with its columns' header cells, their
// list areas and the minimise and close marks at the top right.
#include "common.h"

namespace pics {

namespace {

const QColor kWood(92, 34, 22);
const QColor kWoodDark(52, 16, 10);
const QColor kGold(222, 184, 96);
const QColor kList(255, 192, 128);  // the lists' own back colour

// w and h are the extent of the board itself, not of the image, so anything beyond them stays
// transparent. The gold line runs 1.5 inside that extent.
void backdrop(QPainter& p, int w, int h) {
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(0, h, lighter(kWood, 0.08), kWoodDark));
    p.drawRect(QRectF(0, 0, w, h));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, 1.4));
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 6, 6);
}

void headerCell(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(0, 0, 0, 140), 1.0));
    p.setBrush(vgrad(r.top(), r.bottom(), QColor(150, 60, 34), QColor(90, 28, 16)));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(QPen(QColor(236, 196, 112, 150), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
}

// r is the area of the list itself. The rectangle is grown by 1.5 on each side, so the border
// falls outside the list and r is filled edge to edge with kList: a list at x = 4 gets its left
// edge at 2.5, and the one-pixel pen covers 2 to 3.
void listWell(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
    p.setBrush(kList);
    p.drawRect(r.adjusted(-1.5, -1.5, 1.5, 1.5));
}

void portraitSeat(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kGold, 1.0));
    p.setBrush(QColor(30, 10, 6));
    p.drawRect(r.adjusted(-1.5, -1.5, 1.5, 1.5));
}

// Fit::Em takes the size from the box height. A 16-high box gives a 16-pixel em, so three
// characters need about 48 of the 60 available and are not squeezed.
void title(QPainter& p, const QString& text, const QRectF& box) {
    fillTextHalo(p, fittedText(text, box, Fit::Em), QColor(255, 226, 120), QColor(40, 8, 4), 1.2, 0.4);
}

// A minimise bar or a close cross in a small plate.
void mark(QPainter& p, const QRectF& r, bool close) {
    p.setPen(QPen(QColor(60, 20, 10), 1.0));
    p.setBrush(vgrad(r.top(), r.bottom(), QColor(240, 210, 130), QColor(180, 130, 50)));
    // The plate is inset by one pixel, so neighbouring marks can have boxes that share a pixel
    // column, as 600 + 21 and 620 do on the settlement board, without one plate hiding the other.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
    p.setPen(QPen(QColor(70, 20, 10), 2.0, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    if (close) {
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    } else {
        p.drawLine(c + QPointF(-5, 3), c + QPointF(5, 3));
    }
}

// The settlement board: drawn larger than the window's client area, which
// shows its top-left 647 x 471.
QImage scoreBoard() {
    QImage img = blankImage(668, 578);
    QPainter p(&img);
    setupPainter(p);
    // Only 647 x 471 of the 668 x 578 image is painted; the strips to the right and below remain
    // transparent.
    backdrop(p, 647, 471);
    title(p, QStringLiteral("战绩板"), QRectF(10, 3, 60, 16));
    const double lefts[4] = {4, 162, 326, 486};
    const double widths[4] = {153, 159, 155, 157};
    // The lower wells sit 2 inside their column on both sides, so each left is 2 more and each
    // width 4 less than above: 4 and 153 become 6 and 149. Change both pairs of arrays together.
    const double finalLefts[4] = {6, 164, 328, 488};
    const double finalWidths[4] = {149, 155, 151, 153};
    const double portraitLefts[4] = {6, 164, 328, 490};
    for (int c = 0; c < 4; ++c) {
        headerCell(p, QRectF(lefts[c], 21, widths[c], 53));
        portraitSeat(p, QRectF(portraitLefts[c], 26, 45, 41));
        // The upper wells end at 78 + 326 = 404 and the lower ones start at 414, which leaves a
        // gap for both borders.
        listWell(p, QRectF(lefts[c], 78, widths[c], 326));
        listWell(p, QRectF(finalLefts[c], 414, finalWidths[c], 50));
    }
    mark(p, QRectF(600, 6, 21, 17), false);
    mark(p, QRectF(620, 4, 21, 19), true);
    return img;
}

QImage heroBoard() {
    QImage img = blankImage(650, 400);
    QPainter p(&img);
    setupPainter(p);
    backdrop(p, 650, 400);
    title(p, QStringLiteral("英雄榜"), QRectF(10, 3, 60, 16));
    const double lefts[5] = {4, 132, 260, 390, 524};
    const double widths[5] = {123, 123, 127, 129, 121};
    for (int c = 0; c < 5; ++c) {
        headerCell(p, QRectF(lefts[c], 21, widths[c], 45));
        // The first column has a header cell and a list but no portrait.
        if (c > 0) portraitSeat(p, QRectF(lefts[c] + 4, 24, 41, 41));
        listWell(p, QRectF(lefts[c], 70, widths[c], 324));
    }
    mark(p, QRectF(600, 8, 25, 17), false);
    mark(p, QRectF(624, 8, 25, 17), true);
    return img;
}

}  // namespace

// The drawing functions are stored in the list, not called, so nothing is painted here.
void addBoardPictures(PictureList& out) {
    const QString group = QStringLiteral("board pictures");
    out.push_back({QStringLiteral("window/score.png"), QStringLiteral("score.png"), scoreBoard, kWoodDark,
                   FileKind::PalettePng, group});
    out.push_back({QStringLiteral("window/hero.png"), QStringLiteral("hero.png"), heroBoard, kWoodDark,
                   FileKind::PalettePng, group});
}

}  // namespace pics
