// Pictures stored with the pao dialog: its panel, the twelve count plates
// and the agree and disagree plates.
#include "common.h"

namespace pics {

namespace {

const QColor kBronze(214, 176, 96);

// Layers go on from back to front: ground, two frames, then the small band for the digit.
QImage panel() {
    const int w = 350, h = 200;
    QImage img = blankImage(w, h, QColor(52, 22, 16));
    QPainter p(&img);
    setupPainter(p);
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(0, h, QColor(112, 40, 26), QColor(58, 18, 12)));
    p.drawRect(QRectF(0, 0, w, h));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBronze, 2.0));
    // A pen straddles its path, so the 2-pixel stroke at 3 covers 2 to 4. The 1-pixel frame below
    // sits at 7.5 to cover exactly 7 to 8.
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 8, 8);
    p.setPen(QPen(QColor(255, 226, 150, 90), 1.0));
    p.drawRoundedRect(QRectF(7.5, 7.5, w - 15, h - 15), 5, 5);
    // The band the countdown digit sits on.
    p.setPen(QPen(QColor(120, 80, 30), 1.0));
    p.setBrush(vgrad(166, 196, QColor(250, 232, 180), QColor(214, 180, 110)));
    // Centred across the panel: 150.5 + 49 / 2 = 175, half of 350.
    p.drawRoundedRect(QRectF(150.5, 167.5, 49, 28), 6, 6);
    return img;
}

// The 0.6 inset is half the border's pen width, which keeps the whole stroke inside the picture.
// The text gets a margin of 4 on each side, so a 43 by 24 plate leaves it 35 by 16.
QImage plate(int w, int h, const QString& text, QColor top, QColor bottom) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    p.setPen(QPen(QColor(90, 50, 10), 1.2));
    p.setBrush(vgrad(0, h, top, bottom));
    p.drawRoundedRect(QRectF(0.6, 0.6, w - 1.2, h - 1.2), 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(5, 2.5), QPointF(w - 5, 2.5));
    fillTextHalo(p, fittedText(text, QRectF(4, 4, w - 8, h - 8), Fit::Em), QColor(110, 20, 10),
                 QColor(255, 248, 220), 1.0, 0.4);
    return img;
}

}  // namespace

// Only registers the pictures; the drawing functions are stored and run later through
// Picture::draw.
void addPaoPictures(PictureList& out) {
    const QString group = QStringLiteral("pao dialog");
    const QColor matte(80, 28, 18);
    // The kind decides the extension: .gif for Gif, .png for anything else. The file name doubles
    // as the label, and the one matte serves the whole group.
    auto add = [&](const QString& name, std::function<QImage()> draw, FileKind kind = FileKind::Gif) {
        const QString file = name + (kind == FileKind::Gif ? QStringLiteral(".gif") : QStringLiteral(".png"));
        out.push_back({QStringLiteral("window/") + file, file, std::move(draw), matte, kind, group});
    };
    // The panel stays a palette picture in memory, like the table backgrounds.
    add(QStringLiteral("paopai"), panel, FileKind::PalettePng);
    // n is captured by value because the function runs after this loop has ended. The names go
    // from pao0 to pao11.
    for (int n = 0; n <= 11; ++n)
        add(QStringLiteral("pao%1").arg(n), [n] {
            return plate(43, 24, QString::number(n), QColor(255, 236, 170), QColor(226, 168, 60));
        });
    add(QStringLiteral("agree"), [] {
        return plate(65, 28, QStringLiteral("同意"), QColor(200, 250, 170), QColor(96, 190, 80));
    });
    add(QStringLiteral("disagree"), [] {
        return plate(65, 28, QStringLiteral("不同意"), QColor(255, 200, 180), QColor(220, 100, 80));
    });
}

}  // namespace pics
