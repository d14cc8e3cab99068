// Player portraits: ten men and ten women, simple friendly cartoon faces
// built from a few parts (hair, eyes, brows, mouth, extras) per person.
#include "common.h"

#include <cmath>

namespace pics {

namespace {

// Paints twenty cartoon portraits of 85×90 pixels from table rows and registers them as GIF
// pictures. Each row picks a hair style, eyes, mouth and extras, and portrait() calls the part
// painters in a fixed order from back to front. The parts share only the painter and the
// coordinates around kFace; many positions are plain numbers tuned to that point, so moving the
// face means moving them too. Each part sets the pen and brush it needs, because the one before
// leaves its own behind. Nothing is painted until a registered function is called.
enum class Hair {
    Short, Parted, Spiky, Receding, Cap, Headband, Bald, SidePart, Curly, Bowl,  // men
    Long, Ponytail, Bun, Bob, Braids, Wavy, Pixie, TwinTails, GreyBun, LongBand  // women
};

// Extras go on after the front hair, so a bow or flower lies on top of it. Moustache and Beard
// take the person's hair colour; the others have fixed colours.
enum class Extra { None, Glasses, RoundGlasses, Moustache, Beard, Flower, Earrings, Bow };

// Plain data, filled by position in the two tables below. A field added in the middle shifts every
// initialiser after it, and because mouth and eyes are both int, swapping those two would still
// compile.
struct Person {
    bool female;
    Hair hair;
    QColor hairColour;
    QColor skin;
    QColor bgTop, bgBottom;
    QColor shirt;
    Extra extra;
    Extra extra2;
    int mouth;   // 0 smile, 1 grin, 2 small, 3 open laugh
    int eyes;    // 0 round, 1 happy arcs, 2 big
};

// These colours must stay above the tables. They are built at start-up in the order they are
// defined, and the tables copy them.
const QColor kBlack(34, 30, 32), kBrown(96, 58, 34), kDarkBrown(60, 38, 26), kGrey(170, 170, 172),
    kAuburn(150, 64, 36), kChestnut(120, 70, 40);
const QColor kSkin1(250, 214, 178), kSkin2(238, 196, 156), kSkin3(214, 166, 120), kSkin4(246, 206, 172);

// The row position decides the file: row 0 becomes gif/191.gif and row 9 gif/200.gif. Reordering
// rows therefore gives existing numbers other faces.
const Person kMen[10] = {
    {false, Hair::Short, kBlack, kSkin1, QColor(120, 176, 230), QColor(56, 110, 180), QColor(245, 245, 245), Extra::None, Extra::None, 0, 0},
    {false, Hair::Parted, kBrown, kSkin2, QColor(150, 210, 150), QColor(60, 140, 80), QColor(50, 56, 80), Extra::Glasses, Extra::None, 2, 0},
    {false, Hair::Spiky, kBlack, kSkin1, QColor(250, 170, 120), QColor(220, 90, 60), QColor(200, 40, 40), Extra::None, Extra::None, 1, 1},
    {false, Hair::Receding, kGrey, kSkin2, QColor(230, 214, 176), QColor(176, 150, 100), QColor(110, 80, 50), Extra::Moustache, Extra::None, 0, 0},
    {false, Hair::Cap, kBlack, kSkin1, QColor(255, 226, 120), QColor(226, 170, 40), QColor(40, 110, 180), Extra::None, Extra::None, 1, 2},
    {false, Hair::Headband, kDarkBrown, kSkin4, QColor(196, 160, 230), QColor(120, 80, 170), QColor(240, 240, 240), Extra::None, Extra::None, 3, 1},
    {false, Hair::Bald, kDarkBrown, kSkin3, QColor(170, 200, 210), QColor(80, 120, 140), QColor(140, 40, 40), Extra::Beard, Extra::None, 0, 0},
    {false, Hair::SidePart, kBlack, kSkin1, QColor(140, 220, 210), QColor(40, 140, 140), QColor(180, 140, 70), Extra::RoundGlasses, Extra::None, 2, 0},
    {false, Hair::Curly, kChestnut, kSkin2, QColor(255, 196, 140), QColor(230, 130, 60), QColor(60, 120, 70), Extra::Moustache, Extra::None, 1, 1},
    {false, Hair::Bowl, kBlack, kSkin4, QColor(170, 220, 255), QColor(90, 160, 230), QColor(250, 200, 60), Extra::None, Extra::None, 3, 2},
};

// Row i becomes gif/(401 + i).gif. The female flag does more than sort the tables: it adds lashes
// to open eyes, thins the brows, reddens the lips and cheeks and gives a round neckline without a
// tie.
const Person kWomen[10] = {
    {true, Hair::Long, kBlack, kSkin4, QColor(255, 200, 220), QColor(230, 120, 160), QColor(255, 255, 255), Extra::None, Extra::None, 0, 2},
    {true, Hair::Ponytail, kBrown, kSkin1, QColor(180, 220, 255), QColor(90, 150, 220), QColor(240, 110, 120), Extra::Earrings, Extra::None, 1, 1},
    {true, Hair::Bun, kBlack, kSkin1, QColor(255, 236, 150), QColor(236, 180, 60), QColor(190, 30, 50), Extra::None, Extra::None, 2, 0},
    {true, Hair::Bob, kBlack, kSkin4, QColor(190, 240, 210), QColor(90, 180, 140), QColor(250, 250, 250), Extra::None, Extra::None, 0, 2},
    {true, Hair::Braids, kDarkBrown, kSkin2, QColor(220, 200, 250), QColor(150, 120, 210), QColor(90, 150, 200), Extra::None, Extra::None, 3, 1},
    {true, Hair::Wavy, kAuburn, kSkin1, QColor(255, 210, 180), QColor(236, 140, 110), QColor(60, 160, 130), Extra::Flower, Extra::None, 0, 2},
    {true, Hair::Pixie, kBlack, kSkin2, QColor(150, 220, 230), QColor(40, 150, 170), QColor(230, 200, 80), Extra::Earrings, Extra::None, 1, 0},
    {true, Hair::TwinTails, kChestnut, kSkin4, QColor(255, 214, 236), QColor(246, 150, 200), QColor(150, 90, 200), Extra::Bow, Extra::None, 3, 2},
    {true, Hair::GreyBun, kGrey, kSkin2, QColor(236, 222, 190), QColor(190, 160, 120), QColor(120, 50, 60), Extra::Glasses, Extra::None, 0, 1},
    {true, Hair::LongBand, kDarkBrown, kSkin1, QColor(210, 180, 240), QColor(130, 90, 190), QColor(240, 90, 120), Extra::None, Extra::None, 2, 0},
};

// Half of the 85-pixel width, so mirrored parts can be written as x plus or minus an offset.
const QPointF kFace(42.5, 45);
// With these radii the head runs from y 22 to y 68. The widest point is only about 17.3 from the
// centre, because the curves in faceShape() do not reach their control points.
constexpr double kFaceRx = 19.5, kFaceRy = 23;

QPainterPath faceShape() {
    // An egg: round forehead, softer chin.
    QPainterPath p;
    const double x = kFace.x(), y = kFace.y();
    p.moveTo(x, y - kFaceRy);
    // Right side from the crown down to the jaw. The first control point is level with the crown,
    // which keeps the top smooth where the left side joins it.
    p.cubicTo(x + kFaceRx * 1.1, y - kFaceRy, x + kFaceRx * 1.05, y + kFaceRy * 0.45, x + kFaceRx * 0.55, y + kFaceRy * 0.85);
    // The chin. The ends lie at 0.85 and the controls at 1.05 of the radius, so the middle is 0.25
    // * 0.85 + 0.75 * 1.05 = 1.0, exactly kFaceRy below the centre.
    p.cubicTo(x + kFaceRx * 0.3, y + kFaceRy * 1.05, x - kFaceRx * 0.3, y + kFaceRy * 1.05, x - kFaceRx * 0.55, y + kFaceRy * 0.85);
    p.cubicTo(x - kFaceRx * 1.05, y + kFaceRy * 0.45, x - kFaceRx * 1.1, y - kFaceRy, x, y - kFaceRy);
    return p;
}

// Derives the outline from the fill, so each part gets a darker edge of its own hue instead of
// plain black. Pen and brush stay set on return; the Bow case relies on that for its knot.
void outlineFill(QPainter& p, const QPainterPath& path, const QColor& fill, double pen = 1.0) {
    p.setPen(QPen(darker(fill, 0.45), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// Wraps an ellipse as a path so that it can go through outlineFill(), which takes only paths.
QPainterPath ellipse(QPointF c, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

// Hair that lies behind the head (long hair, tails, buns).
void hairBack(QPainter& p, const Person& ps) {
    // Collects all pieces in one path and paints them once at the end. portrait() calls this
    // before the shoulders and face, so whatever overlaps those is hidden later.
    const QColor c = ps.hairColour;
    QPainterPath h;
    switch (ps.hair) {
    case Hair::Long:
    case Hair::LongBand:
        h.addRoundedRect(QRectF(18, 22, 49, 60), 18, 18);
        break;
    case Hair::Wavy:
        // Long hair ending in loose curls on both sides.
        h.addRoundedRect(QRectF(19, 24, 47, 52), 16, 16);
        // Four curls a side at y 44, 54, 64 and 74. Their radius of 6 exceeds half the spacing, so
        // they overlap into one strand, and i % 2 moves every second curl 2 pixels inward for the
        // wave.
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 4; ++i) h.addEllipse(QPointF(42.5 + side * (22 - (i % 2) * 2), 44 + i * 10), 6, 6);
        break;
    case Hair::Ponytail:
        h.moveTo(58, 26);
        h.cubicTo(78, 24, 80, 50, 70, 66);
        h.cubicTo(74, 48, 70, 36, 58, 34);
        h.closeSubpath();
        break;
    case Hair::Bun:
        h.addEllipse(QPointF(42.5, 16), 10, 8);
        break;
    case Hair::GreyBun:
        h.addEllipse(QPointF(42.5, 17), 9, 7);
        break;
    case Hair::Braids:
        // Links are 7 apart but 8.4 high, so neighbours overlap and merge into a braid with a
        // scalloped edge.
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 5; ++i) h.addEllipse(QPointF(42.5 + side * 21, 48 + i * 7), 4.5, 4.2);
        break;
    case Hair::TwinTails:
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath t;
            // Multiplying each x offset by side mirrors the tail: the left one hangs from x 20.5,
            // the right one from x 64.5.
            const double x = 42.5 + side * 22;
            t.moveTo(x, 24);
            t.cubicTo(x + side * 16, 26, x + side * 14, 56, x + side * 4, 66);
            t.cubicTo(x + side * 6, 50, x + side * 2, 36, x - side * 2, 30);
            t.closeSubpath();
            h.addPath(t);
        }
        break;
    // Styles without hair behind the head stop here, before anything is painted.
    default:
        return;
    }
    // Needed for the overlapping pieces. Under the default odd-even rule an area covered twice
    // would count as outside and leave holes. simplified() then merges the pieces, so no outline
    // runs through the inside.
    h.setFillRule(Qt::WindingFill);
    outlineFill(p, h.simplified(), c);
}

// Hair on top of the head, drawn over the face.
void hairFront(QPainter& p, const Person& ps) {
    const QColor c = ps.hairColour;
    const double x = kFace.x(), top = kFace.y() - kFaceRy;
    // Control height for a symmetric cubic from y0 whose top reaches lift
    // above the head.
    auto dome = [top](double y0, double lift) { return ((top - lift) - 0.25 * y0) / 0.75; };
    // Cases that break out of the switch leave their shape here for the shared fill and sheen
    // below. Cap, Headband and LongBand paint for themselves and return, since their cloth must
    // lie over the hair and take no sheen.
    QPainterPath h;
    switch (ps.hair) {
    case Hair::Short:
        // The usual pattern for these styles: start at the left temple, go over the crown with
        // dome(), then come back along the hairline. The space below the returning curves is the
        // forehead.
        h.moveTo(x - 21, 44);
        h.cubicTo(x - 24, dome(44, 3), x + 24, dome(44, 3), x + 21, 44);
        h.cubicTo(x + 19, 34, x + 14, 30, x + 6, 31);
        h.cubicTo(x, 28, x - 10, 32, x - 16, 30);
        h.cubicTo(x - 19, 34, x - 20, 38, x - 21, 44);
        break;
    case Hair::Parted:
        h.moveTo(x - 21, 46);
        h.cubicTo(x - 25, dome(46, 4), x + 25, dome(46, 4), x + 21, 46);
        h.cubicTo(x + 20, 36, x + 16, 32, x - 4, 31);
        h.cubicTo(x - 10, 30, x - 16, 34, x - 19, 40);
        h.closeSubpath();
        break;
    case Hair::Spiky:
        h.moveTo(x - 21, 42);
        for (int i = 0; i <= 6; ++i) {
            // Angles run from pi to 2 pi, which is the upper half because y grows downward. Tip 0
            // points left, tip 3 is straight up at y 34 - 24 = 10, and tip 6 points right.
            const double a = M_PI + i * M_PI / 6;
            const QPointF tip = QPointF(x, 34) + QPointF(std::cos(a) * 29, std::sin(a) * 24);
            // The notch lies 15 degrees further on, halfway to the next tip, on a smaller ellipse.
            const QPointF base = QPointF(x, 34) + QPointF(std::cos(a + M_PI / 12) * 20, std::sin(a + M_PI / 12) * 14);
            h.lineTo(tip);
            // Seven tips have only six notches between them. A seventh would fall past the right
            // temple and below y 34.
            if (i < 6) h.lineTo(base);
        }
        h.lineTo(x + 21, 42);
        h.cubicTo(x + 16, 31, x - 16, 31, x - 21, 42);
        break;
    case Hair::Receding:
        // Two separate patches at the temples, mirrored around x. The crown between them stays
        // bare, and so this style also skips the skull fill in portrait() and the sheen below.
        h.moveTo(x - 21, 46);
        h.cubicTo(x - 23, 28, x - 18, 24, x - 14, 30);
        h.cubicTo(x - 16, 36, x - 18, 40, x - 18, 46);
        h.closeSubpath();
        h.moveTo(x + 21, 46);
        h.cubicTo(x + 23, 28, x + 18, 24, x + 14, 30);
        h.cubicTo(x + 16, 36, x + 18, 40, x + 18, 46);
        h.closeSubpath();
        break;
    case Hair::Cap: {
        h.moveTo(x - 20, 42);
        h.cubicTo(x - 24, 30, x + 24, 30, x + 20, 42);
        h.closeSubpath();
        // The hair goes first so that the cap and then the brim cover its upper edge; only the
        // fringe below them stays visible.
        outlineFill(p, h, c);
        QPainterPath cap;
        cap.moveTo(x - 22, 34);
        cap.cubicTo(x - 22, dome(34, 5), x + 22, dome(34, 5), x + 22, 34);
        cap.closeSubpath();
        outlineFill(p, cap, QColor(210, 40, 40));
        QPainterPath brim;
        brim.moveTo(x - 23, 34);
        brim.cubicTo(x - 10, 28, x + 20, 28, x + 34, 36);
        brim.cubicTo(x + 20, 38, x - 10, 38, x - 23, 36);
        brim.closeSubpath();
        outlineFill(p, brim, QColor(170, 24, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(QPointF(x, 24), 4, 4);
        return;
    }
    case Hair::Headband:
        h.moveTo(x - 22, 50);
        h.cubicTo(x - 28, dome(50, 5), x + 28, dome(50, 5), x + 22, 50);
        h.cubicTo(x + 20, 40, x + 18, 34, x, 33);
        h.cubicTo(x - 18, 34, x - 20, 40, x - 22, 50);
        outlineFill(p, h, c);
        // Flat ends keep this wide stroke from bulging past the sides of the head.
        p.setPen(QPen(QColor(230, 50, 60), 4.0, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree, counter-clockwise from the right. This one
        // runs from 20 to 160 degrees, over the top of the head.
        p.drawArc(QRectF(x - 21, 26, 42, 30), 20 * 16, 140 * 16);
        return;
    case Hair::Bald:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        // A translucent highlight on the scalp, painted directly; the two tufts of hair beside the
        // ears go through the shared fill at the end.
        p.drawEllipse(QPointF(x - 6, top + 7), 6, 3);
        h.moveTo(x - 21, 48);
        h.cubicTo(x - 22, 38, x - 19, 36, x - 17, 40);
        h.lineTo(x - 18, 50);
        h.closeSubpath();
        h.moveTo(x + 21, 48);
        h.cubicTo(x + 22, 38, x + 19, 36, x + 17, 40);
        h.lineTo(x + 18, 50);
        h.closeSubpath();
        break;
    case Hair::SidePart:
        h.moveTo(x - 21, 44);
        h.cubicTo(x - 24, dome(44, 3.5), x + 24, dome(44, 3.5), x + 21, 44);
        h.cubicTo(x + 20, 34, x + 10, 28, x - 8, 32);
        h.lineTo(x - 10, 29);
        h.cubicTo(x - 16, 32, x - 19, 36, x - 21, 44);
        break;
    case Hair::Curly:
        for (int i = 0; i < 9; ++i) {
            // Nine curls in steps of 22.5 degrees from the left temple over the crown to the
            // right. The middle one is centred at y 40 - 21 = 19.
            const double a = M_PI + i * M_PI / 8;
            h.addEllipse(QPointF(x, 40) + QPointF(std::cos(a) * 20, std::sin(a) * 21), 7, 7);
        }
        // As in hairBack(), the winding rule keeps the overlaps filled, and simplified() turns the
        // circles into one cloud outline.
        h.setFillRule(Qt::WindingFill);
        h = h.simplified();
        break;
    case Hair::Bowl:
        h.moveTo(x - 22, 42);
        h.cubicTo(x - 25, dome(42, 4), x + 25, dome(42, 4), x + 22, 42);
        h.lineTo(x + 21, 36);
        h.lineTo(x - 21, 36);
        h.closeSubpath();
        break;
    case Hair::Long:
    case Hair::LongBand:
    case Hair::Wavy:
        h.moveTo(x - 21, 54);
        h.cubicTo(x - 26, dome(54, 5), x + 26, dome(54, 5), x + 21, 54);
        h.cubicTo(x + 19, 40, x + 14, 34, x + 2, 32);
        h.cubicTo(x - 2, 36, x - 12, 36, x - 19, 42);
        h.closeSubpath();
        // Long, LongBand and Wavy share this front and differ behind the head; only LongBand gets
        // the extra stroke.
        if (ps.hair == Hair::LongBand) {
            outlineFill(p, h, c);
            p.setPen(QPen(QColor(250, 220, 80), 3.2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(x - 21, 22, 42, 26), 15 * 16, 150 * 16);
            return;
        }
        break;
    case Hair::Ponytail:
    case Hair::Bun:
    case Hair::GreyBun:
        h.moveTo(x - 21, 46);
        h.cubicTo(x - 24, dome(46, 3), x + 24, dome(46, 3), x + 21, 46);
        h.cubicTo(x + 18, 34, x + 8, 30, x, 30);
        h.cubicTo(x - 8, 30, x - 18, 34, x - 21, 46);
        break;
    case Hair::Bob:
        // The sides hang to y 62, so the control point has to go far up: dome(62, 5) is (17 -
        // 15.5) / 0.75 = 2, which puts the crown at 17.
        h.moveTo(x - 24, 62);
        h.cubicTo(x - 30, dome(62, 5), x + 30, dome(62, 5), x + 24, 62);
        h.lineTo(x + 17, 62);
        h.cubicTo(x + 20, 48, x + 20, 40, x + 18, 37);
        h.lineTo(x - 18, 37);
        h.cubicTo(x - 20, 40, x - 20, 48, x - 17, 62);
        h.closeSubpath();
        break;
    case Hair::Braids:
    case Hair::TwinTails:
        h.moveTo(x - 21, 48);
        h.cubicTo(x - 24, dome(48, 3), x + 24, dome(48, 3), x + 21, 48);
        h.cubicTo(x + 18, 36, x + 4, 30, x, 34);
        h.cubicTo(x - 4, 30, x - 18, 36, x - 21, 48);
        break;
    case Hair::Pixie:
        h.moveTo(x - 21, 48);
        // The ends differ in height here, 48 on the left and 42 on the right. The control height
        // is worked out for the right end, so the middle of the curve comes to 18.75.
        h.cubicTo(x - 25, dome(42, 4), x + 25, dome(42, 4), x + 21, 42);
        h.cubicTo(x + 12, 30, x - 4, 40, x - 14, 34);
        h.cubicTo(x - 18, 38, x - 20, 42, x - 21, 48);
        break;
    }
    outlineFill(p, h, c);
    // A soft sheen on the hair.
    p.setPen(QPen(QColor(255, 255, 255, 60), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Both styles have a bare crown, where a hair highlight would float on skin. The arc covers
    // 100 to 160 degrees, the upper left, the same side as the light on the face.
    if (ps.hair != Hair::Bald && ps.hair != Hair::Receding)
        p.drawArc(QRectF(x - 16, top - 2, 22, 16), 100 * 16, 60 * 16);
}

void eyes(QPainter& p, const Person& ps) {
    const double y = 46;
    for (int side = -1; side <= 1; side += 2) {
        // Eyes sit 8 to each side of the centre. RoundGlasses uses the same centres, so the two
        // must move together.
        const QPointF c(kFace.x() + side * 8, y);
        // The closed, smiling eye is a single arc and gets neither pupil nor lashes. Values other
        // than 1 and 2 give the normal round eye.
        if (ps.eyes == 1) {
            p.setPen(QPen(QColor(40, 30, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - 4, c.y() - 2.5, 8, 6), 20 * 16, 140 * 16);
        } else {
            const double rx = ps.eyes == 2 ? 3.8 : 3.1, ry = ps.eyes == 2 ? 4.4 : 3.4;
            p.setPen(QPen(QColor(60, 40, 30), 0.8));
            p.setBrush(QColor(255, 255, 255));
            p.drawEllipse(c, rx, ry);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(50, 36, 30));
            // The pupil scales with the eye and sits slightly low, which leaves more white above
            // it.
            p.drawEllipse(c + QPointF(0, 0.4), rx * 0.62, ry * 0.68);
            p.setBrush(QColor(255, 255, 255));
            // Not multiplied by side: both glints sit at the upper left, as if from one light.
            p.drawEllipse(c + QPointF(-1, -1.2), 1.0, 1.0);
            if (ps.female) {
                p.setPen(QPen(QColor(30, 20, 20), 1.1, Qt::SolidLine, Qt::RoundCap));
                // One lash at the outer corner, which is why side is a factor here. For the normal
                // eye it runs from 2.48 to 4.7 away from the eye's centre.
                p.drawLine(c + QPointF(side * rx * 0.8, -ry * 0.6), c + QPointF(side * (rx + 1.6), -ry - 0.6));
            }
        }
        // Brows.
        p.setPen(QPen(darker(ps.hairColour, 0.2), ps.female ? 1.2 : 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 5, c.y() - 9, 10, 6), 30 * 16, 120 * 16);
    }
}

void mouth(QPainter& p, const Person& ps) {
    const double x = kFace.x(), y = 58;
    const QColor lip = ps.female ? QColor(214, 60, 80) : QColor(150, 70, 60);
    switch (ps.mouth) {
    case 0:
        p.setPen(QPen(lip, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // From 200 to 340 degrees the arc passes the bottom of its box, so it curves up at the
        // ends as a smile.
        p.drawArc(QRectF(x - 6, y - 5, 12, 8), 200 * 16, 140 * 16);
        break;
    case 1: {
        QPainterPath m;
        m.moveTo(x - 7, y - 1);
        m.cubicTo(x - 4, y + 5, x + 4, y + 5, x + 7, y - 1);
        m.closeSubpath();
        p.setPen(QPen(darker(lip, 0.3), 0.9));
        p.setBrush(QColor(255, 255, 255));
        p.drawPath(m);
        break;
    }
    case 2:
        p.setPen(Qt::NoPen);
        p.setBrush(lip);
        p.drawEllipse(QPointF(x, y), 3.2, 1.8);
        break;
    // Value 3 and any other value end up here. The tongue is drawn after the dark opening and ends
    // at y 61.9, just above the lower lip at 62.
    default: {
        QPainterPath m;
        m.moveTo(x - 6.5, y - 2);
        m.cubicTo(x - 5, y + 6, x + 5, y + 6, x + 6.5, y - 2);
        m.closeSubpath();
        p.setPen(QPen(darker(lip, 0.3), 0.9));
        p.setBrush(QColor(140, 30, 40));
        p.drawPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 110, 120));
        p.drawEllipse(QPointF(x, y + 2.6), 3, 1.3);
        break;
    }
    }
}

// The extra is passed on its own rather than read from ps, so portrait() can call this once for
// each of the two slots.
void extras(QPainter& p, const Person& ps, Extra e) {
    const double x = kFace.x();
    switch (e) {
    case Extra::Glasses:
        p.setPen(QPen(QColor(30, 30, 40), 1.5));
        // The lenses are mostly transparent, because the eyes are already painted and have to show
        // through.
        p.setBrush(QColor(200, 230, 255, 60));
        p.drawRoundedRect(QRectF(x - 14, 41.5, 11, 8.5), 2, 2);
        p.drawRoundedRect(QRectF(x + 3, 41.5, 11, 8.5), 2, 2);
        p.drawLine(QPointF(x - 3, 44), QPointF(x + 3, 44));
        break;
    case Extra::RoundGlasses:
        p.setPen(QPen(QColor(120, 70, 20), 1.5));
        p.setBrush(QColor(200, 230, 255, 60));
        p.drawEllipse(QPointF(x - 8, 46), 5.6, 5.6);
        p.drawEllipse(QPointF(x + 8, 46), 5.6, 5.6);
        // The bridge ends at 2.4 from the centre, the inner edge of each lens: 8 - 5.6.
        p.drawLine(QPointF(x - 2.4, 45), QPointF(x + 2.4, 45));
        break;
    case Extra::Moustache: {
        QPainterPath m;
        m.moveTo(x, 54);
        m.cubicTo(x - 4, 51.5, x - 9, 52, x - 10, 56);
        m.cubicTo(x - 6, 55, x - 3, 56, x, 55.5);
        m.cubicTo(x + 3, 56, x + 6, 55, x + 10, 56);
        m.cubicTo(x + 9, 52, x + 4, 51.5, x, 54);
        outlineFill(p, m, ps.hairColour, 0.6);
        break;
    }
    case Extra::Beard: {
        QPainterPath b;
        b.moveTo(x - 18, 50);
        b.cubicTo(x - 18, 72, x + 18, 72, x + 18, 50);
        b.cubicTo(x + 12, 56, x + 8, 54, x, 54);
        b.cubicTo(x - 8, 54, x - 12, 56, x - 18, 50);
        QPainterPath mouthHole;
        mouthHole.addEllipse(QPointF(x, 58.5), 5, 2.6);
        // The mouth is already painted, so the beard needs a hole around it or it would cover the
        // smile.
        outlineFill(p, b.subtracted(mouthHole), ps.hairColour, 0.8);
        break;
    }
    case Extra::Flower: {
        const QPointF c(x + 16, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 110, 150));
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5;
            // Five petals 72 degrees apart; the yellow centre follows so that it covers their
            // inner ends.
            p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * 3.6, 3.0, 3.0);
        }
        p.setBrush(QColor(255, 230, 90));
        p.drawEllipse(c, 2.0, 2.0);
        break;
    }
    case Extra::Earrings:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 210, 60));
        // Just under the ears, which end at y 53.2. Painted after the hair, so long hair does not
        // hide them.
        p.drawEllipse(QPointF(x - 21, 56), 2.0, 2.0);
        p.drawEllipse(QPointF(x + 21, 56), 2.0, 2.0);
        break;
    case Extra::Bow: {
        const QPointF c(x, 21);
        QPainterPath b;
        b.moveTo(c);
        b.lineTo(c + QPointF(-10, -6));
        b.lineTo(c + QPointF(-10, 6));
        b.closeSubpath();
        b.moveTo(c);
        b.lineTo(c + QPointF(10, -6));
        b.lineTo(c + QPointF(10, 6));
        b.closeSubpath();
        outlineFill(p, b, QColor(236, 60, 110), 0.8);
        // Only the brush changes; the knot keeps the outline pen that outlineFill() has just set.
        p.setBrush(QColor(200, 30, 80));
        p.drawEllipse(c, 2.6, 2.6);
        break;
    }
    case Extra::None:
        break;
    }
}

// Every step covers the ones before it, so the order is the layering: hair behind, neck, clothes,
// ears, face, features, front hair, extras, frame.
QImage portrait(const Person& ps) {
    const int w = 85, h = 90;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    // The radius of 72 reaches almost to the bottom corners, about 72.3 away, so bgBottom is seen
    // in full only there.
    QRadialGradient bg(w * 0.5, h * 0.35, h * 0.8);
    bg.setColorAt(0, ps.bgTop);
    bg.setColorAt(1, ps.bgBottom);
    p.fillRect(QRectF(0, 0, w, h), bg);
    // A few soft circles in the background.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawEllipse(QPointF(12, 14), 10, 10);
    p.drawEllipse(QPointF(74, 24), 7, 7);
    p.drawEllipse(QPointF(70, 76), 12, 12);

    hairBack(p, ps);
    // The hair over the back of the skull fills the temples behind the face.
    if (ps.hair != Hair::Bald && ps.hair != Hair::Receding) {
        p.setPen(Qt::NoPen);
        p.setBrush(ps.hairColour);
        // Reaches 21.5 to each side while the face reaches about 17.3, which leaves a rim of hair
        // around it. With the two bare-crowned styles this rim would show as hair on the scalp.
        p.drawEllipse(QPointF(kFace.x(), 38), 21.5, 18);
    }
    // Shoulders and neck.
    QPainterPath body;
    // Starts 2 pixels below the picture so that the bottom outline is cut off.
    body.moveTo(6, h + 2);
    body.cubicTo(8, 74, 24, 70, 42.5, 70);
    body.cubicTo(61, 70, 77, 74, 79, h + 2);
    body.closeSubpath();
    // Neck: shaded toward the chin, outlined on its sides only.
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(58, 74, darker(ps.skin, 0.18), darker(ps.skin, 0.04)));
    // Longer than the visible neck on purpose: the face covers its top and the shoulders its lower
    // end.
    p.drawRect(QRectF(35.5, 58, 14, 16));
    p.setPen(QPen(darker(ps.skin, 0.4), 0.8));
    p.drawLine(QPointF(35.5, 58), QPointF(35.5, 73));
    p.drawLine(QPointF(49.5, 58), QPointF(49.5, 73));
    outlineFill(p, body, ps.shirt);
    QPainterPath collar;
    if (ps.female) {
        collar.moveTo(33, 71);
        collar.cubicTo(36, 80, 49, 80, 52, 71);
        collar.closeSubpath();
    } else {
        collar.moveTo(35, 70.5);
        collar.lineTo(42.5, 81);
        collar.lineTo(50, 70.5);
        collar.closeSubpath();
    }
    // Filled with skin colour, so the shape reads as an opening in the shirt rather than as cloth.
    outlineFill(p, collar, darker(ps.skin, 0.05), 0.7);
    // Dark shirts only. The blue-grey shirt (50, 56, 80) has lightness (80 + 50) / 2 = 65 and gets
    // a tie; the red (200, 40, 40) has 120 and does not.
    if (!ps.female && ps.shirt.lightness() < 100) {
        // Suit: a tie in the collar.
        QPainterPath tie;
        tie.moveTo(41, 76);
        tie.lineTo(44, 76);
        tie.lineTo(45.5, 90);
        tie.lineTo(39.5, 90);
        tie.closeSubpath();
        outlineFill(p, tie, QColor(200, 40, 50), 0.6);
    }
    // Ears and face.
    for (int side = -1; side <= 1; side += 2)
        outlineFill(p, ellipse(QPointF(kFace.x() + side * 19.5, 48), 3.6, 5.2), ps.skin, 0.8);
    QRadialGradient skin(kFace.x() - 5, kFace.y() - 8, 30);
    skin.setColorAt(0, lighter(ps.skin, 0.2));
    skin.setColorAt(1, ps.skin);
    p.setPen(QPen(darker(ps.skin, 0.4), 0.9));
    p.setBrush(skin);
    p.drawPath(faceShape());
    // Cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 120, ps.female ? 70 : 36));
    p.drawEllipse(QPointF(kFace.x() - 12, 54), 4, 2.6);
    p.drawEllipse(QPointF(kFace.x() + 12, 54), 4, 2.6);
    eyes(p, ps);
    // Nose.
    p.setPen(QPen(darker(ps.skin, 0.3), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(kFace.x() - 2.5, 48, 5, 5), 200 * 16, 140 * 16);
    mouth(p, ps);
    // Must follow the eyes and brows, so that a fringe falls over the forehead.
    hairFront(p, ps);
    extras(p, ps, ps.extra);
    extras(p, ps, ps.extra2);
    // A thin frame so a portrait reads as a card.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
    // The half-pixel offsets centre each one-pixel line on a row of pixels, so it stays sharp. The
    // dark line takes the outermost pixels and the light one the next.
    p.drawRect(QRectF(1.5, 1.5, w - 3, h - 3));
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return img;
}

}  // namespace

void addFacePictures(PictureList& out) {
    for (int i = 0; i < 10; ++i) {
        // The function keeps its own copy of the person, so it does not depend on this loop
        // variable when it is called later.
        const Person ps = kMen[i];
        out.push_back({QStringLiteral("gif/%1.gif").arg(191 + i), QStringLiteral("%1 m%2").arg(191 + i).arg(i + 1),
                       [ps] { return portrait(ps); }, palette::clothDark, FileKind::Gif,
                       QStringLiteral("portraits (191..200, 401..410)")});
    }
    for (int i = 0; i < 10; ++i) {
        const Person ps = kWomen[i];
        // Numbers and labels count separately: i = 0 gives gif/401.gif with the label "401 w1".
        out.push_back({QStringLiteral("gif/%1.gif").arg(401 + i), QStringLiteral("%1 w%2").arg(401 + i).arg(i + 1),
                       [ps] { return portrait(ps); }, palette::clothDark, FileKind::Gif,
                       QStringLiteral("portraits (191..200, 401..410)")});
    }
}

}  // namespace pics
