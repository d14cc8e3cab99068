// Pictures stored with the pop-up windows: the framed backgrounds of the
// sound settings, the player card and the exit and chat windows, and the
// option names of the sound settings.
#include "common.h"

namespace pics {

namespace {

// A dark lacquered panel with a gold rim and, when given, a title plate.
QImage framedPanel(int w, int h, const QString& title) {
    QImage img = blankImage(w, h, QColor(40, 22, 14));
    QPainter p(&img);
    setupPainter(p);
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(0, h, QColor(96, 40, 26), QColor(44, 18, 12)));
    p.drawRect(QRectF(0, 0, w, h));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(236, 196, 100), 3.0));
    p.drawRoundedRect(QRectF(3.5, 3.5, w - 7, h - 7), 8, 8);
    p.setPen(QPen(QColor(150, 100, 40), 1.0));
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
    add("frame320", [] { return framedPanel(320, 180, QString()); });
    add("vos_music", [] { return optionName(QStringLiteral("背景音乐")); });
    add("vos_system", [] { return optionName(QStringLiteral("系统音效")); });
    add("vos_action", [] { return optionName(QStringLiteral("动作音效")); });
    add("vos_dialect", [] { return optionName(QStringLiteral("语音方言")); });
}

}  // namespace pics
