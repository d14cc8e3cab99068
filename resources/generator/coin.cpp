// The gold-coin animation shown over an own kong: a coin with "金" on both
// faces turning about its upright axis, with a few twinkling sparkles.
#include "common.h"

#include <cmath>

namespace pics {

namespace {

constexpr int kW = 150;  // the size of the animation control
constexpr int kH = 200;
constexpr int kFrames = 12;
constexpr int kDelayCs = 9;
constexpr double kRadius = 54;
constexpr double kThickness = 10;

const QColor kGoldLight(255, 242, 168);
const QColor kGold(240, 190, 56);
const QColor kGoldDeep(196, 128, 20);
const QColor kGoldDark(128, 76, 8);
const QColor kOutline(82, 46, 6);

// A four-pointed star of the given reach, a small bright core in its middle.
void sparkle(QPainter& p, QPointF c, double reach) {
    if (reach < 3.0) return;  // smaller would be a stray dot
    const double waist = reach * 0.16;
    QPainterPath star;
    star.moveTo(c + QPointF(0, -reach));
    star.quadTo(c + QPointF(waist, -waist), c + QPointF(reach, 0));
    star.quadTo(c + QPointF(waist, waist), c + QPointF(0, reach));
    star.quadTo(c + QPointF(-waist, waist), c + QPointF(-reach, 0));
    star.quadTo(c + QPointF(-waist, -waist), c + QPointF(0, -reach));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    p.drawPath(star);
    p.setBrush(QColor(255, 255, 240));
    p.drawEllipse(c, reach * 0.22, reach * 0.22);
}

QImage coinFrame(int frame) {
    QImage img = blankImage(kW, kH);
    QPainter p(&img);
    setupPainter(p);

    // Never quite edge on, so every frame shows some face.
    const double turn = (frame + 0.5) * 2 * M_PI / kFrames;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const double bob = 3.0 * std::sin(turn);
    const QPointF centre(kW / 2.0, 96 + bob);
    const double half = kRadius * std::fabs(c);  // half the face's width on screen
    // The faces lie half the thickness either side of the centre along the
    // coin's axis; the one toward the viewer is drawn over the edge.
    const QPointF front = centre + QPointF(kThickness / 2 * s * (c >= 0 ? 1 : -1), 0);
    const QPointF back = centre - (front - centre);

    // The edge: both faces' outlines and the band between them.
    QPainterPath edge;
    edge.addEllipse(front, half, kRadius);
    edge.addEllipse(back, half, kRadius);
    edge.addRect(QRectF(QPointF(std::min(front.x(), back.x()), centre.y() - kRadius),
                        QPointF(std::max(front.x(), back.x()), centre.y() + kRadius)));
    edge = edge.simplified();
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(vgrad(centre.y() - kRadius, centre.y() + kRadius, kGoldDeep, kGoldDark));
    p.drawPath(edge);
    // The milled edge: short strokes across the band.
    QPainterPath face;
    face.addEllipse(front, half, kRadius);
    p.save();
    p.setClipPath(edge.subtracted(face));
    p.setPen(QPen(QColor(92, 52, 4, 170), 1.0));
    for (double y = centre.y() - kRadius + 3; y < centre.y() + kRadius; y += 4.5)
        p.drawLine(QPointF(0, y), QPointF(kW, y));
    p.restore();

    // The face, lit from the upper left; brighter the more it faces the viewer.
    const double lit = 0.35 + 0.65 * std::fabs(c);
    QRadialGradient shade(front + QPointF(-half * 0.35, -kRadius * 0.4), kRadius * 1.35);
    shade.setColorAt(0, mix(kGold, kGoldLight, lit));
    shade.setColorAt(0.55, mix(kGoldDeep, kGold, lit));
    shade.setColorAt(1, kGoldDark);
    p.setPen(QPen(kOutline, 1.4));
    p.setBrush(shade);
    p.drawEllipse(front, half, kRadius);

    // A raised ring inside the rim: a dark groove with a light lip under it.
    const double ring = 0.8;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 244, 190, 200), 2.2));
    p.drawEllipse(front + QPointF(0, 1.2), half * ring, kRadius * ring);
    p.setPen(QPen(kGoldDark, 2.0));
    p.drawEllipse(front, half * ring, kRadius * ring);

    // The character, squeezed with the face, embossed the same way.
    QPainterPath mark = fittedText(QStringLiteral("金"), QRectF(-30, -30, 60, 60));
    QTransform onFace;
    onFace.translate(front.x(), front.y());
    onFace.scale(std::fabs(c), 1.0);
    mark = onFace.map(mark);
    fillText(p, mark.translated(0, 1.4), QColor(255, 246, 200, 210), 1.2);
    fillText(p, mark, kGoldDark, 1.2);

    // A sheen that sweeps across the face as it turns.
    p.save();
    p.setClipPath(face);
    const double sweep = front.x() + half * 1.6 * s;
    QLinearGradient sheen(QPointF(sweep - 18, centre.y() - 30), QPointF(sweep + 18, centre.y() + 30));
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.5, QColor(255, 255, 235, 120));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, kW, kH), sheen);
    p.restore();

    // Sparkles around the coin, each twinkling on its own beat.
    struct Spark { QPointF at; double reach; double phase; };
    const Spark sparks[] = {
        {{24, 34}, 11, 0.0}, {{124, 48}, 9, 2.1}, {{16, 132}, 8, 4.0},
        {{134, 150}, 11, 1.2}, {{52, 182}, 8, 3.1}, {{104, 188}, 7, 5.2},
    };
    for (const Spark& k : sparks)
        sparkle(p, k.at, k.reach * std::max(0.0, std::sin(2 * turn + k.phase)));
    return img;
}

// The frames side by side, the form an animated picture is drawn in.
QImage coinStrip() {
    QImage strip = blankImage(kW * kFrames, kH);
    QPainter p(&strip);
    for (int f = 0; f < kFrames; ++f) p.drawImage(f * kW, 0, coinFrame(f));
    return strip;
}

}  // namespace

void addCoinPictures(PictureList& out) {
    out.push_back({QStringLiteral("pic/jinbi.gif"), QStringLiteral("jinbi (12 frames)"), coinStrip, palette::cloth,
                   FileKind::Gif, QStringLiteral("coin animation (pic/jinbi.gif)"), kFrames, kDelayCs});
}

}  // namespace pics
