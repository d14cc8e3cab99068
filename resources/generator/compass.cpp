// The compass: a round plate with the table in its middle and the four
// winds around it, the own wind at the bottom.
#include "common.h"
#include "compass_layout.h"

#include <cmath>

namespace pics {

namespace {

// Each point is two triangles that share the line from centre to tip, one light and one dark, so
// it looks folded along its middle. The wide ends meet at the centre, where the caller's square
// table later covers them.
void rose(QPainter& p, QPointF c, double r) {
    // Eight thin points: the four long ones toward the seats.
    for (int i = 0; i < 8; ++i) {
        // The first point is at -90 degrees, which is up because y grows downwards, and each step
        // adds 45. Even steps therefore lie on the axes and odd ones on the diagonals.
        const double a = i * M_PI / 4 - M_PI / 2;
        const double len = i % 2 ? r * 0.62 : r;
        const double wdt = i % 2 ? r * 0.1 : r * 0.16;
        const QPointF tip = c + QPointF(std::cos(a), std::sin(a)) * len;
        // This is the point's direction turned a quarter turn, so it measures the half width
        // across the point.
        const QPointF side = QPointF(-std::sin(a), std::cos(a)) * wdt;
        QPainterPath left, right;
        left.moveTo(c);
        left.lineTo(c + side);
        left.lineTo(tip);
        left.closeSubpath();
        right.moveTo(c);
        right.lineTo(c - side);
        right.lineTo(tip);
        right.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 206, 120, i % 2 ? 150 : 210));
        p.drawPath(left);
        p.setBrush(QColor(170, 130, 60, i % 2 ? 150 : 210));
        p.drawPath(right);
    }
}

}  // namespace

// No marks: the plate alone, with a larger rose.
QImage compassPicture(const std::vector<CompassMark>& marks) {
    // The odd size puts the centre at 38.5. The rim's radius of 37 and half its pen then leave one
    // clear pixel on each side.
    const int s = 77;
    QImage img = blankImage(s, s);
    QPainter p(&img);
    setupPainter(p);
    const QPointF c(s / 2.0, s / 2.0);
    // Bronze rim and dark face.
    QRadialGradient rim(c - QPointF(8, 10), 44);
    rim.setColorAt(0, QColor(250, 222, 140));
    rim.setColorAt(0.7, QColor(196, 146, 60));
    rim.setColorAt(1, QColor(120, 80, 30));
    p.setPen(QPen(QColor(70, 44, 16), 1.0));
    p.setBrush(rim);
    p.drawEllipse(c, 37, 37);
    QRadialGradient face(c, 34);
    face.setColorAt(0, QColor(36, 96, 70));
    face.setColorAt(1, QColor(12, 46, 34));
    p.setPen(QPen(QColor(90, 60, 20), 1.0));
    p.setBrush(face);
    p.drawEllipse(c, 33, 33);
    // Tick marks around the face.
    p.setPen(QPen(QColor(230, 200, 120, 140), 1.0));
    for (int i = 0; i < 32; ++i) {
        const double a = i * M_PI / 16;
        // Every fourth tick starts further in, which gives eight longer ticks, one per 45 degrees.
        const double r0 = i % 4 ? 30.5 : 28.5;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r0, c + QPointF(std::cos(a), std::sin(a)) * 32.5);
    }
    // Without discs the long points reach 27, just short of the ticks at 28.5. With discs they
    // stop at 15, and the tips disappear under discs that begin 11.5 or 13 from the centre.
    rose(p, c, marks.empty() ? 27 : 15);
    // The square table in the middle.
    const double t = marks.empty() ? 8 : 7;
    p.setPen(QPen(QColor(60, 36, 14), 1.0));
    p.setBrush(vgrad(c.y() - t, c.y() + t, QColor(220, 170, 100), QColor(150, 96, 44)));
    p.drawRoundedRect(QRectF(c.x() - t, c.y() - t, 2 * t, 2 * t), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::cloth);
    p.drawRect(QRectF(c.x() - t + 2, c.y() - t + 2, 2 * t - 4, 2 * t - 4));
    // The discs come last because they must cover the rose's tips and the inner ends of some
    // ticks.
    for (const CompassMark& m : marks) {
        const QPointF at = c + m.offset;
        const bool own = m.own;
        const double r = own ? 10.5 : 9.0;
        QRadialGradient g(at - QPointF(3, 3), r * 1.4);
        if (own) {
            g.setColorAt(0, QColor(255, 236, 150));
            g.setColorAt(1, QColor(226, 160, 30));
        } else {
            g.setColorAt(0, QColor(255, 252, 240));
            g.setColorAt(1, QColor(214, 204, 178));
        }
        p.setPen(QPen(own ? QColor(130, 60, 10) : QColor(90, 80, 60), 1.0));
        p.setBrush(g);
        p.drawEllipse(at, r, r);
        // The text box has to fit inside the round disc: its diagonal is about 19.8 in a disc 21
        // wide, or 17 in one 18 wide.
        const double th = own ? 14 : 12;
        const QPainterPath txt = fittedText(m.wind, QRectF(at.x() - th / 2, at.y() - th / 2, th, th), Fit::Bounds);
        fillText(p, txt, own ? QColor(190, 20, 20) : QColor(30, 32, 50), 0.7);
    }
    return img;
}

void addCompassPictures(PictureList& out) {
    for (int id = kFirstCompassId; id < kFirstCompassId + kCompassCount; ++id) {
        const std::vector<CompassMark> marks = compassMarks(id);
        // The own wind is first in the list, so it names the picture. The lambda copies the marks
        // because it is called after this loop's variable is gone.
        out.push_back({QStringLiteral("gif/%1.gif").arg(id), QStringLiteral("%1 %2").arg(id).arg(marks[0].wind),
                       [marks] { return compassPicture(marks); }, palette::cloth, FileKind::Gif,
                       QStringLiteral("compass (126..129)")});
    }
}

}  // namespace pics
