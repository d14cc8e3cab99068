// Pictures stored with the pop-up windows: the framed backgrounds of the
// sound settings, the player card and the exit and chat windows, and the
// option names of the sound settings.
#include "common.h"

namespace pics {

namespace {

const QColor kRimGold(236, 196, 100);
const QColor kLineGold(150, 100, 40);
// The chat history list is filled with this colour too.
const QColor kSmallWindowPanel(46, 20, 12);

void lacquer(QPainter& p, int w, int h) {
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(0, h, QColor(96, 40, 26), QColor(44, 18, 12)));
    p.drawRect(QRectF(0, 0, w, h));
}

// A dark lacquered panel with a gold rim and, when given, a title plate.
QImage framedPanel(int w, int h, const QString& title) {
    QImage img = blankImage(w, h, QColor(40, 22, 14));
    QPainter p(&img);
    setupPainter(p);
    lacquer(p, w, h);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRimGold, 3.0));
    p.drawRoundedRect(QRectF(3.5, 3.5, w - 7, h - 7), 8, 8);
    p.setPen(QPen(kLineGold, 1.0));
    p.drawRoundedRect(QRectF(8.5, 8.5, w - 17, h - 17), 5, 5);
    if (!title.isEmpty()) {
        const QRectF plate(w / 2.0 - 48, 6, 96, 22);
        p.setPen(QPen(QColor(120, 70, 20), 1.0));
        p.setBrush(vgrad(plate.top(), plate.bottom(), QColor(255, 226, 140), QColor(214, 150, 50)));
        p.drawRoundedRect(plate, 6, 6);
        fillText(p, fittedText(title, plate.adjusted(10, 3, -10, -3), Fit::Em), QColor(90, 30, 10), 0.4);
    }
    return img;
}

// The 320 x 180 frame of the chat and exit windows: a thin gold rim, a band
// along the top edge (the chat window's strip that hides it) and a flat
// sunken panel from (8, 16) to (313, 174), where the chat history lies;
// that panel's colour is the history list's own.
QImage smallWindowFrame() {
    const int w = 320, h = 180;
    const QRectF panel(8, 16, 305, 158);
    QImage img = blankImage(w, h, QColor(40, 22, 14));
    QPainter p(&img);
    setupPainter(p);
    lacquer(p, w, h);
    // The band: lighter lacquer with a gold knot in its middle.
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(3, 14, QColor(134, 64, 36), QColor(84, 34, 20)));
    p.drawRoundedRect(QRectF(3, 3, w - 6, 11), 4, 4);
    p.setPen(QPen(kLineGold, 1.0));
    const double mid = w / 2.0;
    p.drawLine(QPointF(mid - 70, 8.5), QPointF(mid - 10, 8.5));
    p.drawLine(QPointF(mid + 10, 8.5), QPointF(mid + 70, 8.5));
    QPainterPath knot;
    knot.moveTo(mid, 4.5);
    knot.lineTo(mid + 5.5, 8.5);
    knot.lineTo(mid, 12.5);
    knot.lineTo(mid - 5.5, 8.5);
    knot.closeSubpath();
    p.setPen(QPen(QColor(120, 70, 20), 0.8));
    p.setBrush(vgrad(4.5, 12.5, QColor(255, 226, 140), QColor(214, 150, 50)));
    p.drawPath(knot);
    for (double side : {-1.0, 1.0}) p.drawEllipse(QPointF(mid + side * 9, 8.5), 1.6, 1.6);
    // The rim over the band's ends.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRimGold, 2.0));
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 7, 7);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1.0));
    p.drawRoundedRect(QRectF(3.5, 3.5, w - 7, h - 7), 5.5, 5.5);
    // The sunken panel: a dark shade on its upper left, a gold line around.
    p.setPen(Qt::NoPen);
    p.setBrush(kSmallWindowPanel);
    p.drawRect(panel);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 8, 4), 1.0));
    p.drawRect(panel.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setPen(QPen(kLineGold, 1.0));
    p.drawRoundedRect(panel.adjusted(-1.5, -1.5, 1.5, 1.5), 2, 2);
    return img;
}

// The name of a sound option on a small gold-edged plate.
QImage optionName(const QString& word) {
    const int w = 91, h = 35;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    p.setPen(QPen(QColor(200, 150, 60), 1.0));
    p.setBrush(vgrad(0, h, QColor(120, 54, 30), QColor(72, 30, 18)));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);
    fillText(p, fittedText(word, QRectF(8, 7, w - 16, h - 14), Fit::Em), QColor(255, 226, 140), 0.6);
    return img;
}

}  // namespace

void addDialogPictures(PictureList& out) {
    const QString group = QStringLiteral("pop-up windows");
    const QColor matte(60, 26, 16);
    auto add = [&](const char* name, std::function<QImage()> draw) {
        const QString file = QLatin1String(name) + QStringLiteral(".gif");
        out.push_back({QStringLiteral("window/") + file, file, std::move(draw), matte, FileKind::Gif, group});
    };
    add("vosset", [] { return framedPanel(220, 330, QStringLiteral("音效设置")); });
    add("card", [] { return framedPanel(220, 330, QString()); });
    add("frame320", smallWindowFrame);
    add("vos_music", [] { return optionName(QStringLiteral("背景音乐")); });
    add("vos_system", [] { return optionName(QStringLiteral("系统音效")); });
    add("vos_action", [] { return optionName(QStringLiteral("动作音效")); });
    add("vos_dialect", [] { return optionName(QStringLiteral("语音方言")); });
}

}  // namespace pics
