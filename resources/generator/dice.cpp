// Dice: six resting faces and ten tumbling frames, drawn from a small 3-D
// cube so that every frame shows a consistent die (opposite faces add to 7).
#include "common.h"

#include <array>
#include <cmath>

namespace pics {

namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

Mat identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

// The product applies b first and then a, so the rightmost factor in a chain of turns acts first.
// The result must start at zero because the loop adds into it.
Mat mul(const Mat& a, const Mat& b) {
    Mat m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

Vec apply(const Mat& m, const Vec& v) {
    Vec r{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) r[i] += m[i][k] * v[k];
    return r;
}

double rad(double deg) { return deg * M_PI / 180.0; }

// Screen axes: x right, y down, z toward the viewer.
Mat rotX(double deg) {
    // A positive angle brings the bottom of the die toward the viewer: at 90 degrees (0, 1, 0)
    // becomes (0, 0, 1).
    const double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
Mat rotY(double deg) {
    // A positive angle moves the front face to the right, so -90 brings the right face to the
    // front.
    const double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
Mat rotZ(double deg) {
    // A positive angle turns the die clockwise on the screen, since y points down.
    const double c = std::cos(rad(deg)), s = std::sin(rad(deg));
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

struct Face {
    // The three are perpendicular unit vectors, and u cross v gives n on each face. A face that
    // broke this would show its pips mirrored, which is visible on the diagonals of 2 and 3.
    Vec n, u, v;  // outward normal and the face's own right and down axes
    int value;
};

// 1 faces the viewer, 6 away; 3 right, 4 left; 2 up, 5 down.
const Face kFaces[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 1},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 6},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 3},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 4},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 2},  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 5},
};

// Returns the turn that brings the face with this value to the viewer. It has to agree with the
// layout in kFaces; 1 is already in front, and any other value is treated like it.
Mat orientFor(int value) {
    switch (value) {
    case 6: return rotY(180);
    case 3: return rotY(-90);
    case 4: return rotY(90);
    case 2: return rotX(-90);
    case 5: return rotX(90);
    default: return identity();
    }
}

// Positions are in the face's unit square, with (0, 0) at its upper left along u and v. An unknown
// value gives no pips.
std::vector<QPointF> pipsFor(int value) {
    const double a = 0.25, b = 0.5, c = 0.75;
    switch (value) {
    case 1: return {{b, b}};
    case 2: return {{a, a}, {c, c}};
    case 3: return {{a, a}, {b, b}, {c, c}};
    case 4: return {{a, a}, {c, a}, {a, c}, {c, c}};
    case 5: return {{a, a}, {c, a}, {b, b}, {a, c}, {c, c}};
    case 6: return {{0.28, a}, {0.72, a}, {0.28, b}, {0.72, b}, {0.28, c}, {0.72, c}};
    default: return {};
    }
}

struct Camera {
    QPointF centre;
    double half;  // half the cube's edge in pixels
    // The eye sits 12 half-edges from the die's centre, so nearer points spread outward: at depth
    // 1 the scale is 12/11, at depth -1 it is 12/13. The depth must stay below 12; a cube corner
    // never exceeds about 1.73.
    QPointF project(const Vec& p) const {
        const double f = 12.0;
        const double s = f / (f - p[2]);
        return centre + QPointF(p[0], p[1]) * half * s;
    }
};

void drawCube(QPainter& p, const Mat& rot, const Camera& cam) {
    const Vec light = {-0.45, -0.6, 0.66};
    struct Shown { double depth; int i; };
    std::vector<Shown> shown;
    for (int i = 0; i < 6; ++i) {
        const Vec n = apply(rot, kFaces[i].n);
        // Faces turned away or almost edge on are left out. Opposite normals have opposite signs,
        // so at most three faces remain.
        if (n[2] > 0.02) shown.push_back({n[2], i});
    }
    // The face most toward the viewer is drawn last, so its wide pen lies over its neighbours'
    // edges.
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.depth < b.depth; });
    auto quad = [&](int i) {
        const Face& f = kFaces[i];
        const Vec n = apply(rot, f.n), u = apply(rot, f.u), v = apply(rot, f.v);
        QPolygonF poly;
        // The corners go round the face from its upper left. The unit square further down lists
        // its corners in the same order, which keeps the pips the right way round.
        for (const auto& ab : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            poly << cam.project({n[0] + ab.first * u[0] + ab.second * v[0], n[1] + ab.first * u[1] + ab.second * v[1],
                                 n[2] + ab.first * u[2] + ab.second * v[2]});
        return poly;
    };
    // The silhouette, stroked a little wider than the faces, gives a dark rim.
    QPainterPath outline;
    for (const Shown& s : shown) outline.addPolygon(quad(s.i));
    outline.setFillRule(Qt::WindingFill);
    // The extra 1.6 leaves 0.8 pixels of dark rim outside the faces' own pens, whatever the die's
    // size.
    p.setPen(QPen(QColor(70, 62, 52), cam.half * 0.22 + 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(70, 62, 52));
    p.drawPath(outline.simplified());
    for (const Shown& s : shown) {
        const Face& f = kFaces[s.i];
        const Vec n = apply(rot, f.n);
        const QPolygonF poly = quad(s.i);
        // The light comes from the upper left in front and has a length of nearly 1, so this is
        // the cosine of the angle to it, cut off at 0 for faces turned away from it.
        const double lit = std::max(0.0, n[0] * light[0] + n[1] * light[1] + n[2] * light[2]);
        // A face seen straight on has lit 0.66 and gets weight 0.91; an unlit one keeps 0.25.
        const QColor base = mix(QColor(168, 160, 146), QColor(255, 254, 248), std::min(1.0, 0.25 + lit));
        const QColor fill = base;
        // A wide round-joined pen of the face colour rounds the cube's corners.
        p.setPen(QPen(fill, cam.half * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(fill);
        p.drawPolygon(poly);
        QTransform map;
        QPolygonF unit;
        unit << QPointF(0, 0) << QPointF(1, 0) << QPointF(1, 1) << QPointF(0, 1);
        // Maps the unit square onto the projected face, so round pips shrink and slant with the
        // perspective. If no such mapping exists, the face stays without pips.
        if (!QTransform::quadToQuad(unit, poly, map)) continue;
        const bool red = f.value == 1 || f.value == 4;
        const double pr = f.value == 1 ? 0.17 : 0.095;
        for (const QPointF& c : pipsFor(f.value)) {
            QPainterPath pip;
            pip.addEllipse(c, pr, pr);
            QColor col = red ? QColor(212, 26, 34) : QColor(24, 24, 30);
            // Pips darken with their face: not at all from lit 0.8 upwards, by a weight of 0.2 at
            // lit 0.
            col = mix(col, QColor(0, 0, 0), 0.25 * (1 - std::min(1.0, lit + 0.2)));
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            p.drawPath(map.map(pip));
            if (f.value == 1) {
                QPainterPath ring;
                ring.addEllipse(c, pr * 0.55, pr * 0.55);
                const QColor hi = lighter(col, 0.3);
                p.setBrush(hi);
                p.drawPath(map.map(ring));
            }
        }
    }
}

QImage tumble(int frame) {
    const int w = 50, h = 56;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    // Fixed, irregular turns so the frames look like a die in flight.
    const double ax = 23 + frame * 41.0, ay = 37 + frame * 67.0, az = 11 + frame * 29.0;
    const double lift = 3.0 * std::sin(frame * 1.7);
    const Camera cam{QPointF(25 + 1.5 * std::cos(frame * 2.3), 28 + lift), 13.0};
    // The turns act about x, then y, then z, all around the fixed screen axes.
    drawCube(p, mul(rotZ(az), mul(rotY(ay), rotX(ax))), cam);
    return img;
}

}  // namespace

QImage diePicture(int w, int h, int value) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    // A 50 x 56 picture gives a half edge of 16.5, and the smaller side decides, so the die keeps
    // its shape in any box.
    const double half = std::min(w, h) * 0.33;
    // Tilted forward so the face below shows as the die's thickness.
    const Camera cam{QPointF(w / 2.0, h / 2.0 - half * 0.12), half};
    // The value is brought to the front before the tilt. In the other order a 3 would look rolled
    // by 16 degrees instead of tilted.
    drawCube(p, mul(rotX(16), orientFor(value)), cam);
    return img;
}

void addDicePictures(PictureList& out) {
    const QString group = QStringLiteral("dice (161..176)");
    for (int v = 1; v <= 6; ++v)
        out.push_back({QStringLiteral("gif/%1.gif").arg(160 + v), QStringLiteral("%1 face %2").arg(160 + v).arg(v),
                       [v] { return diePicture(50, 56, v); }, palette::cloth, FileKind::Gif, group});
    // The rolls follow the six faces directly, taking 167 to 176. The frame number is captured by
    // value because drawing happens after the loop has moved on.
    for (int f = 0; f < 10; ++f)
        out.push_back({QStringLiteral("gif/%1.gif").arg(167 + f), QStringLiteral("%1 roll %2").arg(167 + f).arg(f),
                       [f] { return tumble(f); }, palette::cloth, FileKind::Gif, group});
}

}  // namespace pics
