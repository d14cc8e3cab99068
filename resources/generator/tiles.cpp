/*
 * Draws mahjong tiles from plain shapes and text and registers them as five sets of 36 pictures.
 * addTilePictures stores one drawing function per picture, which calls a body function for a
 * lying, standing or sideways tile. lyingTile and standingTile paint the body in pixels and then
 * call paintTileFace, which maps a virtual 60 by 80 face onto the given rectangle and picks the
 * face painter from the tile number. Everything is painted back to front with later shapes
 * covering earlier ones, so the order of the calls is part of the picture.
 */
#include "tiles.h"

#include <cmath>

namespace pics {

namespace {

// The virtual upright face every tile drawing is laid out on.
constexpr double kW = 60.0;
constexpr double kH = 80.0;

const QColor kDotBlue(30, 72, 160);
const QColor kDotGreen(22, 128, 62);
const QColor kDotRed(206, 34, 38);
const QColor kStickGreen(24, 136, 70);
const QColor kStickBlue(32, 84, 168);
const QColor kStickRed(204, 40, 40);
const QColor kInk(22, 26, 48);

// One dot: coloured ring, white gap, coloured disc, light pip.
void dot(QPainter& p, QPointF c, double r, const QColor& col) {
    // Each smaller ellipse covers the middle of the one before, so the rings are what stays
    // visible. For r = 10 the radii are 10, 7.4, 5.6 and 1.6.
    p.setPen(Qt::NoPen);
    p.setBrush(darker(col, 0.15));
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(252, 250, 240));
    p.drawEllipse(c, r * 0.74, r * 0.74);
    // The gradient's centre sits up and to the left of the dot's, which makes the disc look lit
    // from there.
    QRadialGradient g(c - QPointF(r * 0.2, r * 0.2), r * 0.65);
    g.setColorAt(0, lighter(col, 0.25));
    g.setColorAt(1, col);
    p.setBrush(g);
    p.drawEllipse(c, r * 0.56, r * 0.56);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(c, r * 0.16, r * 0.16);
}

// The large dot for the one of dots, built like dot from nested ellipses that must be drawn from
// the largest to the smallest. All sizes are fractions of r, so it scales as a whole.
void bigDot(QPainter& p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    // Petalled outer ring.
    p.setBrush(kDotGreen);
    QPainterPath petals;
    for (int i = 0; i < 12; ++i) {
        // Twelve petals at 30 degree steps. They reach 0.86 + 0.17 = 1.03 of r, so r = 27 spreads
        // to 27.8, still inside the 30 units from the centre to the side of the face.
        const double a = i * M_PI / 6;
        petals.addEllipse(c + QPointF(std::cos(a), std::sin(a)) * r * 0.86, r * 0.17, r * 0.17);
    }
    petals.addEllipse(c, r * 0.88, r * 0.88);
    // The petals overlap the central disc; the default odd-even rule would leave holes where they
    // do.
    petals.setFillRule(Qt::WindingFill);
    p.drawPath(petals);
    p.setBrush(QColor(252, 250, 240));
    p.drawEllipse(c, r * 0.76, r * 0.76);
    p.setBrush(kDotBlue);
    p.drawEllipse(c, r * 0.66, r * 0.66);
    p.setBrush(QColor(252, 250, 240));
    p.drawEllipse(c, r * 0.54, r * 0.54);
    QRadialGradient g(c - QPointF(r * 0.12, r * 0.12), r * 0.5);
    g.setColorAt(0, lighter(kDotRed, 0.25));
    g.setColorAt(1, kDotRed);
    p.setBrush(g);
    p.drawEllipse(c, r * 0.44, r * 0.44);
    // A ring of small white pips in the red disc.
    p.setBrush(QColor(255, 250, 235));
    for (int i = 0; i < 8; ++i) {
        // The extra eighth of pi turns the ring by 22.5 degrees, so no pip lies straight above or
        // beside the centre.
        const double a = i * M_PI / 4 + M_PI / 8;
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * r * 0.28, r * 0.06, r * 0.06);
    }
    p.drawEllipse(c, r * 0.1, r * 0.1);
}

// Fills ds with centres and colours in face units, then draws them all with one shared radius. A 1
// has its own drawing and returns early, and numbers outside 1 to 9 draw nothing. When moving
// dots, keep neighbouring centres more than 2 * r apart or they will touch.
void paintDots(QPainter& p, int n) {
    const QColor B = kDotBlue, G = kDotGreen, R = kDotRed;
    struct D { double x, y; QColor c; };
    std::vector<D> ds;
    double r = 10.5;
    switch (n) {
    case 1: bigDot(p, QPointF(kW / 2, kH / 2), 27); return;
    case 2: r = 14; ds = {{30, 21, G}, {30, 59, B}}; break;
    case 3: r = 11.5; ds = {{14, 14, B}, {30, 40, R}, {46, 66, G}}; break;
    case 4: r = 12.5; ds = {{16, 20, B}, {44, 20, G}, {16, 60, G}, {44, 60, B}}; break;
    case 5: r = 11; ds = {{15, 15, B}, {45, 15, G}, {30, 40, R}, {15, 65, G}, {45, 65, B}}; break;
    case 6: r = 10.5; ds = {{16, 13, G}, {44, 13, G}, {16, 42, R}, {44, 42, R}, {16, 67, R}, {44, 67, R}}; break;
    // The three green dots step 18 across and 9 down, about 20.1 apart, which clears the 17.2 that
    // two radii take.
    case 7: r = 8.6;
        ds = {{12, 10, G}, {30, 19, G}, {48, 28, G}, {17, 50, R}, {43, 50, R}, {17, 70, R}, {43, 70, R}};
        break;
    // Rows are 20 apart and a dot is 18.4 across, so only 1.6 units separate them; a larger radius
    // would soon make them touch.
    case 8: r = 9.2;
        ds = {{17, 10, B}, {43, 10, B}, {17, 30, B}, {43, 30, B}, {17, 50, B}, {43, 50, B}, {17, 70, B}, {43, 70, B}};
        break;
    case 9: r = 8.8;
        // Columns fall at 11, 30 and 49 and rows at 14, 40 and 66, centred on the face. Colour
        // goes by row.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                ds.push_back({11.0 + 19 * col, 14.0 + 26 * row, row == 0 ? B : row == 1 ? R : G});
        break;
    default: return;
    }
    for (const D& d : ds) dot(p, QPointF(d.x, d.y), r, d.c);
}

// One bamboo stick centred on c, length len, at angle deg from upright.
void stick(QPainter& p, QPointF c, double len, double wid, const QColor& col, double deg = 0) {
    // After the move and the turn the stick is drawn around the origin, upright in its own
    // coordinates. Positive angles turn clockwise because y grows downwards. Saving and restoring
    // keeps the transform from carrying over to the next stick.
    p.save();
    p.translate(c);
    p.rotate(deg);
    const QRectF body(-wid / 2, -len / 2, wid, len);
    QLinearGradient g(-wid / 2, 0, wid / 2, 0);
    g.setColorAt(0, darker(col, 0.25));
    g.setColorAt(0.35, lighter(col, 0.3));
    g.setColorAt(1, darker(col, 0.2));
    p.setPen(QPen(darker(col, 0.45), 0.9));
    p.setBrush(g);
    p.drawRoundedRect(body, wid * 0.45, wid * 0.45);
    // Nodes at both ends and in the middle, a little wider than the stick.
    p.setPen(Qt::NoPen);
    p.setBrush(darker(col, 0.4));
    // Seven percent of the length but at least 1.6, so short sticks keep visible nodes: length 32
    // gives 2.24, length 22 gives 1.6 instead of 1.54.
    const double nh = std::max(1.6, len * 0.07);
    // The node centres lie at -0.42, 0 and 0.42 of the length, which for length 30 is 12.6 above
    // and below the middle.
    for (double fy : {-0.5 + 0.08, 0.0, 0.5 - 0.08}) {
        p.drawRoundedRect(QRectF(-wid * 0.62, fy * len - nh / 2, wid * 1.24, nh), nh / 2, nh / 2);
    }
    p.restore();
}

// The bird that stands for the one of bamboo, laid out in fixed coordinates on the 60 by 80 face.
// The parts overlap on purpose, so their order from tail to perch must stay.
void bird(QPainter& p) {
    p.save();
    p.setPen(Qt::NoPen);
    // Tail fan, behind the body.
    const QColor feather[5] = {kDotBlue, kStickGreen, kDotRed, kStickGreen, kDotBlue};
    for (int i = 0; i < 5; ++i) {
        // Each feather starts again from the face's own coordinates; without this the turns would
        // add up. Turning after the move makes (34, 50) the pivot. The angles run from 100 to 172
        // degrees, from nearly straight down to nearly straight left.
        p.save();
        p.translate(34, 50);
        p.rotate(100 + i * 18);
        QPainterPath f;
        f.moveTo(0, 0);
        f.cubicTo(6, -4, 26, -6, 30, 0);
        f.cubicTo(26, 6, 6, 4, 0, 0);
        p.setBrush(feather[i]);
        p.drawPath(f);
        p.setBrush(QColor(250, 232, 120));
        p.drawEllipse(QPointF(25, 0), 2.6, 2.6);
        p.restore();
    }
    // Body.
    QPainterPath body;
    body.moveTo(20, 24);
    body.cubicTo(10, 34, 14, 54, 32, 56);
    body.cubicTo(44, 56, 46, 44, 40, 36);
    body.cubicTo(34, 30, 30, 24, 28, 18);
    // Closes the neck with a straight edge from (28, 18) to (20, 24). The head drawn later covers
    // both ends, which hides that edge.
    body.closeSubpath();
    QLinearGradient bg(14, 20, 44, 56);
    bg.setColorAt(0, lighter(kStickGreen, 0.2));
    bg.setColorAt(1, darker(kStickGreen, 0.25));
    p.setBrush(bg);
    p.drawPath(body);
    // Red breast.
    QPainterPath breast;
    breast.moveTo(18, 30);
    breast.cubicTo(14, 40, 18, 50, 28, 53);
    breast.cubicTo(22, 44, 22, 36, 24, 28);
    breast.closeSubpath();
    p.setBrush(kDotRed);
    p.drawPath(breast);
    // Wing.
    QPainterPath wing;
    wing.moveTo(28, 34);
    wing.cubicTo(36, 34, 44, 42, 42, 50);
    wing.cubicTo(36, 48, 30, 42, 28, 34);
    p.setBrush(kDotBlue);
    p.drawPath(wing);
    // Head, crest, eye and beak.
    p.setBrush(kStickGreen);
    p.drawEllipse(QPointF(23, 18), 7.5, 7);
    p.setBrush(kDotRed);
    QPainterPath crest;
    crest.moveTo(20, 12);
    crest.cubicTo(18, 4, 24, 2, 26, 6);
    crest.cubicTo(27, 2, 32, 4, 28, 12);
    p.drawPath(crest);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QPointF(21, 17), 2.6, 2.6);
    p.setBrush(kInk);
    // The pupil is 0.4 left of the eye's centre, so the bird looks towards its beak.
    p.drawEllipse(QPointF(20.6, 17), 1.4, 1.4);
    QPainterPath beak;
    // Starts at x 16.5, within the left side of the head, so no gap opens between the two.
    beak.moveTo(16.5, 17);
    beak.lineTo(9, 21);
    beak.lineTo(16.5, 21.5);
    p.setBrush(QColor(226, 150, 30));
    p.drawPath(beak);
    // Legs on a short perch.
    p.setPen(QPen(QColor(150, 80, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(28, 55), QPointF(26, 66));
    p.drawLine(QPointF(34, 55), QPointF(35, 66));
    p.setPen(QPen(darker(kStickGreen, 0.3), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 68), QPointF(48, 68));
    p.restore();
}

// Works like paintDots: the cases fill a list and the loop at the end draws it. All sticks of one
// tile share length and width, while colour and angle are set per stick. The 1 goes to bird, and
// numbers outside 1 to 9 draw nothing.
void paintBamboo(QPainter& p, int n) {
    const QColor G = kStickGreen, B = kStickBlue, R = kStickRed;
    struct S { double x, y; QColor c; double deg; };
    std::vector<S> ss;
    double len = 30, wid = 8;
    switch (n) {
    case 1: bird(p); return;
    case 2: len = 32; wid = 10; ss = {{30, 21, G, 0}, {30, 59, B, 0}}; break;
    case 3: len = 32; wid = 9.5; ss = {{30, 21, B, 0}, {17, 59, G, 0}, {43, 59, G, 0}}; break;
    case 4: len = 32; wid = 9.5; ss = {{17, 21, G, 0}, {43, 21, B, 0}, {17, 59, B, 0}, {43, 59, G, 0}}; break;
    case 5: len = 30; wid = 8.5;
        ss = {{12, 21, G, 0}, {48, 21, B, 0}, {30, 40, R, 0}, {12, 59, B, 0}, {48, 59, G, 0}};
        break;
    case 6: len = 32; wid = 8.5;
        ss = {{12, 21, G, 0}, {30, 21, G, 0}, {48, 21, G, 0}, {12, 59, B, 0}, {30, 59, B, 0}, {48, 59, B, 0}};
        break;
    case 7: len = 22; wid = 8;
        ss = {{30, 13, R, 0}, {12, 40, G, 0}, {30, 40, B, 0}, {48, 40, G, 0},
              {12, 67, G, 0}, {30, 67, B, 0}, {48, 67, G, 0}};
        break;
    // The outer sticks are upright and the inner ones lean by 22 degrees. The upper pair tilts
    // together at the top, its ends near x 29 and 31, and the lower pair has the signs swapped so
    // that it meets at the bottom.
    case 8: len = 32; wid = 7.5;
        ss = {{8, 21, G, 0}, {23, 21, B, 22}, {37, 21, B, -22}, {52, 21, G, 0},
              {8, 59, G, 0}, {23, 59, B, -22}, {37, 59, B, 22}, {52, 59, G, 0}};
        break;
    // Columns at 12, 30 and 48, rows at 13, 40 and 67. Here the colour goes by column, unlike the
    // nine of dots, where it goes by row.
    case 9: len = 22; wid = 8;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                ss.push_back({12.0 + 18 * col, 13.0 + 27 * row, col == 1 ? R : col == 0 ? G : B, 0});
        break;
    default: return;
    }
    for (const S& s : ss) stick(p, QPointF(s.x, s.y), len, wid, s.c, s.deg);
}

const char16_t* kNumerals[9] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九"};

// Needs n from 1 to 9, since n - 1 indexes kNumerals directly; paintTileFace keeps to that by
// passing t - 17 for t from 18 to 26.
void paintCharacters(QPainter& p, int n) {
    const QString num = QString::fromUtf16(kNumerals[n - 1]);
    // Flat numerals (一 二 三) get a lower box so they do not look bloated.
    const double numH = n == 1 ? 8 : n == 2 ? 22 : n == 3 ? 28 : 30;
    // Whatever its height, the box stays centred on y 20: height 8 spans 16 to 24 and height 30
    // spans 5 to 35. Even the tallest ends above the lower character, whose box starts at 38.
    const QRectF numBox(8, 20 - numH / 2, 44, numH);
    fillText(p, fittedText(num, numBox, Fit::Bounds, 1.25), kInk, 2.2);
    fillText(p, fittedText(QStringLiteral("萬"), QRectF(5, 38, 50, 38), Fit::Bounds, 1.15), kDotRed, 1.8);
}

// Takes t from 0 to 6 in the order of words. The last one is drawn as frames and returns before
// words is read.
void paintHonour(QPainter& p, int t) {
    static const char16_t* words[7] = {u"东", u"南", u"西", u"北", u"中", u"發", u""};
    if (t == 6) {
        // White dragon: a blue double frame.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kDotBlue, 4.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // The 4-wide stroke covers 7 to 11 at the left and the thin inner one 14.2 to 15.8,
        // leaving 3.2 units of white between the frames.
        p.drawRect(QRectF(9, 10, 42, 60));
        p.setPen(QPen(kDotBlue, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(15, 16, 30, 48));
        return;
    }
    const QColor ink = t == 4 ? kDotRed : t == 5 ? kDotGreen : kInk;
    const QRectF box = t == 4 ? QRectF(6, 7, 48, 66) : QRectF(5, 8, 50, 64);
    fillText(p, fittedText(QString::fromUtf16(words[t]), box, Fit::Bounds, 1.2), ink, t == 4 ? 3.2 : 2.6);
}

QPainterPath rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Judged by the shorter side: 34 by 37 gives 3.5, 59 by 46 gives 5.5.
double cornerFor(int w, int h) { return std::min(w, h) < 40 ? 3.5 : 5.5; }

}  // namespace

// Draws face t stretched over rect, turned by rotation degrees. Painter transforms act on points
// in reverse order of the calls: the virtual face is first centred on the origin, then scaled,
// turned and moved to the middle of rect. Width and height scale separately, so rect need not have
// the 3 to 4 shape of the virtual face.
void paintTileFace(QPainter& p, int t, const QRectF& rect, int rotation) {
    p.save();
    p.translate(rect.center());
    p.rotate(rotation);
    // After a quarter turn the face's width runs along the height of rect, so the two are swapped
    // before scaling. For a rect 50 wide and 30 high the scales are 30 / 60 = 0.5 and 50 / 80 =
    // 0.625. Only 90 and -90 are recognised; other angles use rect as it is.
    const bool quarter = rotation == 90 || rotation == -90;
    const double uw = quarter ? rect.height() : rect.width();
    const double uh = quarter ? rect.width() : rect.height();
    p.scale(uw / kW, uh / kH);
    p.translate(-kW / 2, -kH / 2);
    // The offsets turn tile numbers into 1 to 9 within a suit: t = 13 becomes bamboo 5. Numbers 7
    // and 8 match no branch and leave the face blank, as those slots are used for tile backs.
    if (t >= 0 && t <= 6) paintHonour(p, t);
    else if (t >= 9 && t <= 17) paintBamboo(p, t - 8);
    else if (t >= 18 && t <= 26) paintCharacters(p, t - 17);
    else if (t >= 27 && t <= 35) paintDots(p, t - 26);
    p.restore();
}

// A tile lying face up, seen slightly from the front. band is the height of the front edge at the
// bottom; its upper 58 percent is ivory and the rest is the coloured back.
QImage lyingTile(int w, int h, int band, int t, int rotation) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    const double r = cornerFor(w, h);
    // The half-pixel offset puts the 1-pixel outline exactly on whole pixels; the other body
    // functions do the same.
    const QRectF all(0.5, 0.5, w - 1, h - 1);
    const double backBand = band * 0.42;
    // Bottom layer: the coloured back.
    p.setPen(Qt::NoPen);
    // Each layer starts at the top and ends higher than the one before, so a strip of the earlier
    // layer stays visible below it. With h = 58 and band = 12 the back ends at 57.5, the ivory at
    // 52.46 and the face at 45.5.
    p.setBrush(vgrad(h - band, h, palette::back, palette::backDark));
    p.drawPath(rounded(all, r));
    // Ivory layer seen from the front.
    p.setBrush(vgrad(h - band, h - backBand, palette::ivoryShade, darker(palette::ivoryShade, 0.12)));
    p.drawPath(rounded(QRectF(0.5, 0.5, w - 1, h - 1 - backBand), r));
    // The face.
    const QRectF face(0.5, 0.5, w - 1, h - 1 - band);
    QLinearGradient fg(0, 0, w * 0.3, h - band);
    fg.setColorAt(0, QColor(255, 253, 244));
    fg.setColorAt(1, QColor(240, 232, 208));
    p.setBrush(fg);
    p.setPen(QPen(QColor(196, 182, 150), 1.0));
    p.drawPath(rounded(face, r));
    // Six percent of the shorter side, but at least 2.5: a 59 by 46 tile gets 2.76, a 34 by 37
    // tile gets 2.5.
    const double inset = std::max(2.5, std::min(w, h) * 0.06);
    paintTileFace(p, t, face.adjusted(inset, inset * 0.8, -inset, -inset * 0.7), rotation);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 62, 46), 1.0));
    // The outline comes last because the fills and the face border would otherwise paint over it.
    p.drawPath(rounded(all, r));
    return img;
}

// The same build as lyingTile for a tile lying face down, so the layers swap: ivory is at the very
// bottom and the coloured back above it and on top. With band 10 the ivory strip takes 5.5 pixels
// and the back's front edge 4.5.
QImage lyingBack(int w, int h, int band) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    const double r = cornerFor(w, h);
    const QRectF all(0.5, 0.5, w - 1, h - 1);
    const double ivoryBand = band * 0.55;
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(h - ivoryBand, h, palette::ivoryShade, darker(palette::ivoryShade, 0.15)));
    p.drawPath(rounded(all, r));
    p.setBrush(vgrad(h - band, h - ivoryBand, palette::backDark, darker(palette::backDark, 0.15)));
    p.drawPath(rounded(QRectF(0.5, 0.5, w - 1, h - 1 - ivoryBand), r));
    QLinearGradient g(0, 0, w * 0.4, h - band);
    g.setColorAt(0, lighter(palette::back, 0.22));
    g.setColorAt(1, palette::back);
    p.setBrush(g);
    p.setPen(QPen(darker(palette::backDark, 0.2), 1.0));
    p.drawPath(rounded(QRectF(0.5, 0.5, w - 1, h - 1 - band), r));
    // Gloss along the upper left.
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.2));
    // Stops one pixel short of the rounded corners, where a straight line would leave the shape.
    p.drawLine(QPointF(r + 1, 2.2), QPointF(w - r - 1, 2.2));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    p.drawPath(rounded(all, r));
    return img;
}

// An upright tile seen from the front with its upper edge showing. Here the layers share the
// bottom and each starts lower than the one before, the reverse of lyingTile. With top = 9 the
// coloured back shows for about the first 4 pixels, ivory down to 9, and the face fills the rest.
QImage standingTile(int w, int h, int top, int t) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    const double r = cornerFor(w, h);
    const QRectF all(0.5, 0.5, w - 1, h - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(0, top, lighter(palette::back, 0.2), palette::back));
    p.drawPath(rounded(all, r));
    p.setBrush(vgrad(top * 0.45, top, QColor(252, 248, 234), palette::ivoryShade));
    p.drawPath(rounded(QRectF(0.5, top * 0.45, w - 1, h - 1 - top * 0.45), r));
    // The height is chosen so that the face ends at h - 0.5, flush with the outline, whatever top
    // is.
    const QRectF face(0.5, top, w - 1, h - 0.5 - top);
    QLinearGradient fg(0, top, w * 0.25, h);
    fg.setColorAt(0, QColor(255, 253, 245));
    fg.setColorAt(0.8, QColor(244, 237, 216));
    fg.setColorAt(1, QColor(226, 215, 186));
    p.setBrush(fg);
    p.setPen(QPen(QColor(200, 186, 152), 1.0));
    p.drawPath(rounded(face, r));
    paintTileFace(p, t, face.adjusted(3.5, 3.5, -3.5, -4.5), 0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 62, 46), 1.0));
    p.drawPath(rounded(all, r));
    return img;
}

// standingTile seen from behind: the ivory is now the far strip of the upper edge and the coloured
// back the near one. With top = 6 they split at 2.7. No face is painted.
QImage standingBack(int w, int h, int top) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    const double r = cornerFor(w, h);
    const QRectF all(0.5, 0.5, w - 1, h - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(0, top, QColor(252, 248, 234), palette::ivoryShade));
    p.drawPath(rounded(all, r));
    p.setBrush(vgrad(top * 0.45, top, lighter(palette::back, 0.3), lighter(palette::back, 0.1)));
    p.drawPath(rounded(QRectF(0.5, top * 0.45, w - 1, h - 1 - top * 0.45), r));
    QLinearGradient g(0, top, w, h);
    g.setColorAt(0, lighter(palette::back, 0.12));
    g.setColorAt(0.6, palette::back);
    g.setColorAt(1, palette::backDark);
    p.setBrush(g);
    p.setPen(QPen(darker(palette::backDark, 0.2), 1.0));
    p.drawPath(rounded(QRectF(0.5, top, w - 1, h - 0.5 - top), r));
    // A soft highlight stripe down the left.
    QLinearGradient hl(0, 0, w, 0);
    hl.setColorAt(0, QColor(255, 255, 255, 0));
    // The stripe is brightest at 18 percent of the width and gone by 36 percent; beyond that the
    // gradient keeps its last, clear colour. At w = 50 that means 9 and 18 pixels.
    hl.setColorAt(0.18, QColor(255, 255, 255, 50));
    hl.setColorAt(0.36, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hl);
    p.drawPath(rounded(QRectF(1.5, top + 1.5, w - 3, h - top - 3), r));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    p.drawPath(rounded(all, r));
    return img;
}

// A standing tile seen from its narrow side. faceLeft puts the ivory on the left edge, and every
// position and gradient below is mirrored by it, so a change to one side needs its counterpart on
// the other.
QImage sideTile(int w, int h, bool faceLeft) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    const double r = 4.0;
    const QRectF all(0.5, 0.5, w - 1, h - 1);
    // The back faces the middle of the table and shows widest; the ivory
    // face layer is its narrow edge on the player's side.
    const double ivoryW = std::round(w * 0.3);
    const double cap = std::round(h * 0.13);
    const double left = faceLeft ? 0.5 : w - 0.5 - ivoryW;
    p.setPen(Qt::NoPen);
    // The gradient spans only the back's part of the width. Its end stops swap with faceLeft, so
    // the darkest colour lies on the edge away from the ivory both times.
    QLinearGradient gb(faceLeft ? ivoryW : 0, 0, faceLeft ? w : w - ivoryW, 0);
    gb.setColorAt(faceLeft ? 0 : 1, darker(palette::back, 0.1));
    gb.setColorAt(0.45, lighter(palette::back, 0.12));
    gb.setColorAt(faceLeft ? 1 : 0, palette::backDark);
    p.setBrush(gb);
    p.drawPath(rounded(all, r));
    QPainterPath ivory = rounded(QRectF(left, 0.5, ivoryW, h - 1), r);
    // Squares off the two inner corners so that ivory and back meet in a straight seam; the outer
    // corners stay round.
    ivory.addRect(faceLeft ? QRectF(left + ivoryW - r, 0.5, r, h - 1) : QRectF(left, 0.5, r, h - 1));
    // The added strip lies over the rounded shape, and under the odd-even rule that overlap would
    // be cut out.
    ivory.setFillRule(Qt::WindingFill);
    QLinearGradient gi(left, 0, left + ivoryW, 0);
    gi.setColorAt(0, faceLeft ? palette::ivoryShade : QColor(252, 248, 234));
    gi.setColorAt(1, faceLeft ? QColor(252, 248, 234) : palette::ivoryShade);
    p.setBrush(gi);
    p.drawPath(ivory.simplified());
    // The top end of the tile, lit from above, and the bottom in shadow.
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(rounded(QRectF(1, 1, w - 2, cap), r));
    p.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
    p.drawLine(QPointF(2, cap + 1), QPointF(w - 2, cap + 1));
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(h - 8, h, QColor(0, 0, 0, 0), QColor(0, 0, 0, 60)));
    p.drawRect(QRectF(1, h - 8, w - 2, 7));
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
    // The inner edge of the ivory in both cases: at w = 33 this is 10.5 with the ivory on the left
    // and 22.5 with it on the right.
    const double seam = faceLeft ? ivoryW + 0.5 : w - 0.5 - ivoryW;
    p.drawLine(QPointF(seam, 1), QPointF(seam, h - 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    p.drawPath(rounded(all, r));
    return img;
}

namespace {

// Filled by position in kSets, so the order of the fields matters. band is the front edge of a
// lying tile, but for the last set it is passed to standingTile as the height of the upper edge.
// rotation is in degrees and is used only by the lying sets.
struct SetGeom {
    int w, h, band, rotation;
    const char* name;
};

// Face-up sizes per set; indices 7 and 8 are listed apart.
const SetGeom kSets[5] = {
    {50, 58, 12, 0, "bottom"},
    {59, 46, 10, 90, "left"},
    {34, 37, 8, 180, "top"},
    {59, 46, 10, -90, "right"},
    {50, 77, 9, 0, "hand"},
};

// Builds the readable part of the label in the same numbering that paintTileFace uses; a change to
// one must be made in the other.
QString tileName(int t) {
    static const char16_t* honours[7] = {u"东", u"南", u"西", u"北", u"中", u"發", u"白"};
    if (t <= 6) return QString::fromUtf16(honours[t]);
    if (t == 7) return QStringLiteral("standing");
    if (t == 8) return QStringLiteral("lying");
    // Position within the suit: t = 13 gives (13 - 9) % 9 + 1 = 5 and the name 5b, while t = 27
    // gives 1d.
    const int n = (t - 9) % 9 + 1;
    const char* suit = t < 18 ? "b" : t < 27 ? "c" : "d";
    return QString::number(n) + QLatin1String(suit);
}

}  // namespace

// Registers 36 pictures for each of the five sets. Slots 7 and 8 hold the standing and the lying
// tile without a face, and the other 34 show faces.
void addTilePictures(PictureList& out) {
    for (int s = 0; s < 5; ++s) {
        const SetGeom g = kSets[s];
        // quantise blends half-covered edge pixels onto this colour, so it should match what the
        // set is laid on.
        const QColor matte = s == 4 ? palette::band : palette::cloth;
        const QString group = QStringLiteral("tiles set %1 (%2)").arg(s).arg(QLatin1String(g.name));
        for (int t = 0; t < 36; ++t) {
            // Each set takes 36 consecutive numbers: set 2, tile 9 is 201 + 72 + 9 = 282, and the
            // last one is 380. The number becomes the file name, so the order of sets and tiles is
            // fixed by it.
            const int id = 201 + s * 36 + t;
            // Called long after this loop has moved on, which is why the functions capture g and t
            // by value.
            std::function<QImage()> draw;
            if (t == 7) {
                // These sizes are given here and not taken from kSets. Sets 1 and 3 are mirrored
                // side views one pixel apart in width; sets 0 and 4 share the default.
                switch (s) {
                case 1: draw = [] { return sideTile(33, 66, true); }; break;
                case 2: draw = [] { return standingBack(34, 50, 6); }; break;
                case 3: draw = [] { return sideTile(34, 66, false); }; break;
                default: draw = [] { return standingBack(50, 77, 9); }; break;
                }
            } else if (t == 8) {
                // Sets 1 and 3 share one picture, since a plain back needs no turning; sets 0 and
                // 4 use the default.
                switch (s) {
                case 1:
                case 3: draw = [] { return lyingBack(50, 44, 10); }; break;
                case 2: draw = [] { return lyingBack(33, 37, 8); }; break;
                default: draw = [] { return lyingBack(38, 56, 11); }; break;
                }
            } else if (s == 4) {
                draw = [g, t] { return standingTile(g.w, g.h, g.band, t); };
            } else {
                draw = [g, t] { return lyingTile(g.w, g.h, g.band, t, g.rotation); };
            }
            out.push_back({QStringLiteral("gif/%1.gif").arg(id), QStringLiteral("%1 %2").arg(id).arg(tileName(t)),
                           draw, matte, FileKind::Gif, group});
        }
    }
}

}  // namespace pics
