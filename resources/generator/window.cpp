// Pictures stored with the main window: the two table backgrounds, the
// plates and marks laid over them, the window icon and the hand cursor.
#include "common.h"
#include "tiles.h"

#include <cmath>

namespace pics {

namespace {

// A fine checked weave, added after painting so both layouts get the same
// felt. It repeats every two pixels, which keeps the GIF small.
void addWeave(QImage& img, int top, int bottom) {
    // Rows run from top up to but not including bottom and are cut to the image, so a range that
    // reaches outside is harmless. The image must have 32-bit pixels, since each row is accessed
    // as QRgb.
    for (int y = std::max(0, top); y < std::min(img.height(), bottom); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Neighbouring pixels go one step lighter and one darker, so the average colour stays
            // as painted. Pixel (0, 0) gets -1 and (1, 0) gets +1.
            const int d = ((x + y) % 2) ? 1 : -1;
            // Without the clamp a channel at 0 or 255 would leave its range and spoil the colour.
            auto c = [d](int v) { return std::clamp(v + d, 0, 255); };
            row[x] = qRgba(c(qRed(row[x])), c(qGreen(row[x])), c(qBlue(row[x])), qAlpha(row[x]));
        }
    }
}

// Darkens what is already there instead of replacing it, so the gradient below still shows
// through.
void insetFrame(QPainter& p, const QRectF& r, double radius) {
    p.setBrush(QColor(0, 0, 0, 70));
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 190, 110, 110), 1.0));
    // The bronze line runs one unit outside the dark one, and its radius grows by the same amount
    // to keep the corners parallel.
    p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
}

// A small speech-bubble sign for the chat button drawn into the table.
void chatSign(QPainter& p, const QRectF& r) {
    QPainterPath b;
    const QRectF body(r.left() + 1, r.top() + 4, r.width() - 2, r.height() * 0.6);
    b.addRoundedRect(body, 5, 5);
    QPainterPath tail;
    tail.moveTo(body.left() + 5, body.bottom() - 1);
    // The tail begins one unit inside the body. This overlap lets united() join them into one
    // shape with no line between bubble and tail.
    tail.lineTo(body.left() + 4, body.bottom() + 7);
    tail.lineTo(body.left() + 11, body.bottom() - 1);
    tail.closeSubpath();
    b = b.united(tail);
    p.setPen(QPen(QColor(120, 90, 30), 1.0));
    p.setBrush(vgrad(body.top(), body.bottom(), QColor(255, 236, 160), QColor(230, 180, 70)));
    p.drawPath(b);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 20));
    // Three dots, 5.5 apart around the middle, stand for text.
    for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(body.center().x() + i * 5.5, body.center().y()), 1.6, 1.6);
}

// Everything is laid out for 1024×768 and scaled by the width alone, so h has to keep the 4:3
// shape: for 800×600 the factor is 0.78125, and 768 * 0.78125 = 600.
QImage table(int w, int h) {
    const double s = w / 1024.0;
    QImage img = blankImage(w, h, palette::clothDark);
    QPainter p(&img);
    setupPainter(p);
    p.scale(s, s);
    const double bandTop = 656;
    // Cloth, lit from the middle.
    const QRectF cloth(6, 6, 1012, bandTop - 12);
    QRadialGradient light(512, 330, 640);
    light.setColorAt(0, lighter(palette::cloth, 0.10));
    // Plain cloth colour is reached 352 units from the centre (0.55 * 640). The corners of the
    // cloth are about 601 away, so they come close to the darkest tone.
    light.setColorAt(0.55, palette::cloth);
    light.setColorAt(1, darker(palette::cloth, 0.30));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawRoundedRect(cloth, 18, 18);
    // The frame: a dark rail with a bronze line around the cloth.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(196, 158, 84), 1.4));
    // Just outside the cloth, in the margin of 6 that keeps the dark colour the image was filled
    // with.
    p.drawRoundedRect(cloth.adjusted(-1.5, -1.5, 1.5, 1.5), 20, 20);
    p.setPen(QPen(QColor(0, 0, 0, 90), 2.0));
    p.drawRoundedRect(cloth.adjusted(1, 1, -1, -1), 17, 17);
    // A faint ring in the felt, as printed on many tables.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 14), 2.0));
    p.drawEllipse(QPointF(512, 330), 170, 170);
    p.setPen(QPen(QColor(0, 0, 0, 22), 1.0));
    p.drawEllipse(QPointF(512, 330), 176, 176);
    p.drawEllipse(QPointF(512, 330), 164, 164);
    // Calm band under the controls.
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(bandTop, 768, lighter(palette::band, 0.06), darker(palette::band, 0.2)));
    p.drawRect(QRectF(0, bandTop, 1024, 768 - bandTop));
    p.setPen(QPen(QColor(196, 158, 84), 1.4));
    p.drawLine(QPointF(0, bandTop + 0.7), QPointF(1024, bandTop + 0.7));
    p.setPen(QPen(QColor(0, 0, 0, 140), 1.0));
    p.drawLine(QPointF(0, bandTop + 2.2), QPointF(1024, bandTop + 2.2));
    // Seats of the things the window lays over the band and the top row.
    insetFrame(p, QRectF(8, 666, 89, 94), 4);       // own portrait
    insetFrame(p, QRectF(308, 692, 318, 74), 5);    // messages, chat box and chat sign
    insetFrame(p, QRectF(642, 695, 282, 71), 6);    // main buttons
    insetFrame(p, QRectF(933, 677, 88, 86), 6);     // banner
    // The listed values are the left edges of the things in the top row; each frame starts one
    // unit further left.
    for (double x : {7.0, 350.0, 693.0}) insetFrame(p, QRectF(x - 1, 14, 72, 64), 3);
    chatSign(p, QRectF(594, 694, 25, 33));
    // The painter has to let go of the image before addWeave() writes to its pixels directly.
    p.end();
    // The rows are image pixels, not layout units, hence the factor s. For the small table 656 *
    // 0.78125 = 512.5 becomes 512.
    addWeave(img, 0, int(bandTop * s));
    // Skips three rows so that the bronze line and its shadow at the band's top edge stay smooth:
    // 656 to 658 on the large table, 512 to 514 on the small one.
    addWeave(img, int(bandTop * s) + 3, h);
    return img;
}

QImage ready() {
    const int w = 142, h = 158;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    const QPointF c(71, 62);
    QRadialGradient g(c - QPointF(18, 22), 80);
    g.setColorAt(0, QColor(140, 236, 120));
    g.setColorAt(1, QColor(20, 130, 50));
    p.setPen(QPen(QColor(255, 255, 255), 6));
    p.setBrush(g);
    // The white pen covers radius 53 to 59. The green ring that follows overlaps its outer edge,
    // so no gap shows between them, and ends at 60.75, still inside the picture.
    p.drawEllipse(c, 56, 56);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(10, 80, 30), 2.5));
    p.drawEllipse(c, 59.5, 59.5);
    QPainterPath check;
    check.moveTo(40, 64);
    check.lineTo(63, 88);
    check.lineTo(104, 40);
    p.setPen(QPen(QColor(0, 60, 20, 110), 17, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The same tick, wider, translucent and moved by (2, 3), gives a shadow. It must come before
    // the white one.
    p.drawPath(check.translated(2, 3));
    p.setPen(QPen(QColor(255, 255, 255), 15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(check);
    // Ribbon with the word.
    const QRectF rib(10, 116, 122, 38);
    p.setPen(QPen(QColor(110, 10, 10), 2));
    p.setBrush(vgrad(rib.top(), rib.bottom(), QColor(236, 70, 56), QColor(160, 16, 16)));
    // Painted after the disc, because its top at y 116 overlaps the ring, which reaches down to
    // about 122.8.
    p.drawRoundedRect(rib, 10, 10);
    fillText(p, fittedText(QStringLiteral("准备"), rib.adjusted(24, 5, -24, -5), Fit::Em), QColor(255, 226, 120), 1.5);
    return img;
}

QImage bubble() {
    const int s = 81;
    QImage img = blankImage(s, s);
    QPainter p(&img);
    setupPainter(p);
    QPainterPath body;
    body.addRoundedRect(QRectF(2.5, 2.5, 76, 67), 18, 18);
    QPainterPath tail;
    // The tail starts above the body's lower edge at 69.5, so the union has one continuous
    // outline.
    tail.moveTo(16, 66);
    tail.cubicTo(15, 72, 11, 76, 6, 79);
    tail.cubicTo(16, 78, 26, 74, 32, 67);
    tail.closeSubpath();
    const QPainterPath shape = body.united(tail);
    p.setPen(QPen(QColor(0, 0, 0, 60), 3));
    p.drawPath(shape.translated(1, 1));
    // The gradient ends at y 72; the tip of the tail below it simply keeps the last colour.
    QLinearGradient g(0, 2, 0, 72);
    g.setColorAt(0, QColor(255, 255, 250));
    g.setColorAt(1, QColor(250, 240, 214));
    p.setPen(QPen(QColor(150, 120, 80), 1.6));
    p.setBrush(g);
    p.drawPath(shape);
    return img;
}

QImage clockPlate() {
    const int w = 81, h = 38;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    p.setPen(QPen(QColor(200, 160, 80), 1.2));
    p.setBrush(vgrad(0, h, QColor(64, 60, 56), QColor(16, 14, 14)));
    // The inset of 0.6 is half the pen width, so the outer edge of the line meets the edge of the
    // picture without being cut.
    p.drawRoundedRect(QRectF(0.6, 0.6, w - 1.2, h - 1.2), 9, 9);
    // Display window for the seconds.
    p.setPen(QPen(QColor(0, 0, 0), 1.0));
    p.setBrush(QColor(6, 20, 10));
    // Left empty here, as the digits are not part of this picture.
    p.drawRoundedRect(QRectF(42, 4, 35, 30), 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    p.drawLine(QPointF(45, 33.5), QPointF(74, 33.5));
    // The little clock.
    const QPointF c(20, 19);
    p.setPen(QPen(QColor(120, 80, 20), 1.0));
    QRadialGradient rim(c - QPointF(3, 4), 18);
    rim.setColorAt(0, QColor(255, 226, 130));
    rim.setColorAt(1, QColor(190, 120, 30));
    p.setBrush(rim);
    p.drawEllipse(c, 15, 15);
    p.setBrush(QColor(255, 252, 240));
    p.setPen(QPen(QColor(110, 70, 20), 0.8));
    p.drawEllipse(c, 11.5, 11.5);
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Every third mark starts further in and is longer: i = 0, 3, 6 and 9 are three, six, nine
        // and twelve o'clock, since angles begin at the right and y grows downward.
        const double r0 = i % 3 ? 9.5 : 8.2;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r0, c + QPointF(std::cos(a), std::sin(a)) * 10.8);
    }
    p.setPen(QPen(QColor(30, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
    // Fixed hands, showing about ten past ten. Hour, minute and second hand follow in that order,
    // and the red hub goes on last to cover where they meet.
    p.drawLine(c, c + QPointF(-4.5, -3.5));
    p.setPen(QPen(QColor(30, 30, 30), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(5.5, -6));
    p.setPen(QPen(QColor(210, 30, 30), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(1.5, 8.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 30));
    p.drawEllipse(c, 1.5, 1.5);
    return img;
}

QImage dealerPlate() {
    const int w = 71, h = 25;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    p.setPen(QPen(QColor(236, 196, 92), 1.2));
    p.setBrush(vgrad(0, h, QColor(206, 50, 40), QColor(120, 12, 12)));
    p.drawRoundedRect(QRectF(0.6, 0.6, w - 1.2, h - 1.2), 6, 6);
    // The text keeps to the left 36 pixels; the dark seat for the wind begins at 40.5.
    fillText(p, fittedText(QStringLiteral("庄家"), QRectF(4, 4.5, 32, 16), Fit::Em), QColor(255, 226, 120), 0.6);
    // Seat for the wind character written over the plate.
    p.setPen(QPen(QColor(236, 196, 92, 200), 1.0));
    p.setBrush(QColor(40, 6, 6));
    p.drawRoundedRect(QRectF(40.5, 2.5, 27, 20), 4, 4);
    return img;
}

QImage logo() {
    const int w = 82, h = 80;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    p.setPen(QPen(QColor(236, 196, 92), 2));
    p.setBrush(vgrad(0, h, QColor(150, 24, 24), QColor(70, 8, 8)));
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 8, 8);
    p.setPen(QPen(QColor(236, 196, 92, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 4.5, w - 9, h - 9), 5, 5);
    // A small red-dragon tile leaning on the title.
    QImage tile = standingTile(50, 77, 9, 4);
    p.save();
    p.translate(41, 30);
    p.rotate(-8);
    // Drawn around the origin, which translate() has put at (41, 30), so the tile turns about its
    // own middle. 24×37 keeps the proportions of the 50×77 original.
    p.drawImage(QRectF(-12, -18, 24, 37), tile);
    // Undoes the tilt, or the title would be rotated with the tile.
    p.restore();
    fillTextHalo(p, fittedText(QStringLiteral("霁川麻将"), QRectF(8, 54, 66, 16), Fit::Em), QColor(255, 226, 120),
                 QColor(60, 0, 0), 1.2, 0.5);
    return img;
}

QImage icon() {
    const int s = 64;
    QImage img = blankImage(s, s);
    QPainter p(&img);
    setupPainter(p);
    const QImage tile = standingTile(50, 77, 9, 4);
    // Moves the origin to the middle so that the rotation turns the tile in place. No restore is
    // needed, because everything that follows shares the tilt.
    p.translate(s / 2.0, s / 2.0);
    p.rotate(-10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // Offset so that it shows 2 pixels to the right of the tile and 1 below it.
    p.drawRoundedRect(QRectF(-18, -26, 38, 56), 5, 5);
    p.drawImage(QRectF(-20, -29, 38, 58), tile);
    return img;
}

// Pointing hand, fingertip on pixel (12, 4). Edges run on half pixels so
// the one-pixel outline stays crisp.
QImage cursor() {
    QImage img = blankImage(32, 32);
    QPainter p(&img);
    setupPainter(p);
    QPainterPath hand;
    hand.moveTo(9.5, 17.5);
    hand.lineTo(9.5, 7.5);
    // A sweep of -180 from the left side goes clockwise over the top. It starts at (9.5, 7.5),
    // where the line before ended, and finishes at (15.5, 7.5).
    hand.arcTo(QRectF(9.5, 4.5, 6, 6), 180, -180);  // fingertip, top at y 4.5
    hand.lineTo(15.5, 14.5);
    // Three folded fingers to the right.
    hand.arcTo(QRectF(15.5, 12.5, 5.0, 5.0), 180, -180);
    hand.arcTo(QRectF(20.5, 13.5, 4.0, 4.0), 180, -180);
    hand.arcTo(QRectF(24.5, 15.0, 4.0, 4.0), 180, -180);
    hand.lineTo(28.5, 23.5);
    hand.cubicTo(28.5, 26.5, 26.5, 28.5, 24.5, 28.5);
    hand.lineTo(24.5, 30.5);
    hand.lineTo(12.5, 30.5);
    hand.lineTo(12.5, 28.5);
    // Palm heel and thumb to the left.
    hand.cubicTo(9.5, 26.5, 7.0, 24.0, 4.5, 20.5);
    hand.cubicTo(3.2, 18.6, 4.6, 16.4, 6.6, 17.2);
    hand.cubicTo(7.8, 17.7, 8.6, 18.8, 9.5, 20.0);
    // Closes the left side from (9.5, 20) up to the start at (9.5, 17.5).
    hand.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(hand);
    // Creases between the folded fingers.
    p.drawLine(QPointF(15.5, 15.5), QPointF(15.5, 19.5));
    p.drawLine(QPointF(20.5, 16.0), QPointF(20.5, 20.5));
    p.drawLine(QPointF(24.5, 17.5), QPointF(24.5, 21.5));
    return img;
}

}  // namespace

void addWindowPictures(PictureList& out) {
    const QString group = QStringLiteral("window pictures");
    // Builds the path, label and file type of an entry from its name: "ready" becomes
    // window/ready.gif. Both PNG kinds share the .png ending.
    auto add = [&](const char* name, std::function<QImage()> draw, QColor matte, FileKind kind = FileKind::Gif) {
        const QString file = QLatin1String(name) + (kind == FileKind::Gif ? QStringLiteral(".gif") : QStringLiteral(".png"));
        // The drawing function is only stored here. The ones passed below capture nothing, so they
        // can run after this function has returned.
        out.push_back({QStringLiteral("window/") + file, file, std::move(draw), matte, kind, group});
    };
    add("ready", ready, palette::cloth);
    add("tile", [] { return lyingBack(52, 59, 12); }, palette::cloth);
    add("standing", [] { return standingBack(50, 77, 9); }, palette::cloth);
    add("die", [] { return diePicture(50, 56, 1); }, palette::cloth);
    add("dicesmall", [] { return diePicture(20, 20, 5); }, palette::cloth);
    add("bubble", bubble, palette::cloth);
    add("clock", clockPlate, palette::cloth);
    add("dealer", dealerPlate, palette::cloth);
    add("compass", [] { return compassPicture({}); }, palette::cloth);
    // The matte is the band colour here, unlike the cloth used for the plates, so that soft edges
    // blend toward the band.
    add("logo", logo, palette::band);
    add("icon", icon, palette::cloth, FileKind::Png);
    add("cursor", cursor, palette::cloth, FileKind::Png);
    add("table1024", [] { return table(1024, 768); }, palette::clothDark, FileKind::PalettePng);
    // Painted again at its own size rather than shrunk from the large one, which keeps the
    // two-pixel weave intact.
    add("table800", [] { return table(800, 600); }, palette::clothDark, FileKind::PalettePng);
}

}  // namespace pics
