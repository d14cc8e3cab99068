/*
 * Turns text into vector outlines from one font file and paints them, and supplies the blank
 * images, colour mixes and gradients the pictures are built from. Text passes from textPath(),
 * which yields an outline at a fixed size, through fittedText(), which maps it into a box, to
 * fillText() or fillTextHalo(). The font's family name is shared state set by loadFonts(), which
 * has to succeed before any text is outlined.
 */
#include "common.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace pics {

namespace {
QString g_hei;
constexpr const char* kHeiFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
}  // namespace

QImage blankImage(int w, int h, QColor fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void setupPainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

bool loadFonts() {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kHeiFile));
    if (id < 0) return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // The collection holds the proportional, the mono and a bitmap face;
    // the proportional outline face is the one wanted.
    for (const QString& f : families) {
        if (f == QStringLiteral("WenQuanYi Zen Hei")) g_hei = f;
    }
    // Without the wanted face, the first family in the file is used.
    if (g_hei.isEmpty() && !families.isEmpty()) g_hei = families.front();
    return !g_hei.isEmpty();
}

QString heiFamily() { return g_hei; }

QPainterPath textPath(const QString& text) {
    QFont font(g_hei);
    // fittedText() divides by this size in its Em mode, so the two must change together.
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::ForceOutline));
    font.setKerning(false);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

QPainterPath fittedText(const QString& text, const QRectF& box, Fit fit, double stretch) {
    const QPainterPath src = textPath(text);
    const QRectF ink = src.boundingRect();
    // An outline without area is returned unscaled, which avoids dividing by zero below.
    if (ink.isEmpty()) return src;
    double sx = 1.0;
    double sy = 1.0;
    if (fit == Fit::Bounds) {
        const double s = std::min(box.width() / ink.width(), box.height() / ink.height());
        // Ink of 90 x 80 in a 45 x 60 box gives s = 0.5. With stretch 1.2, sx stays at 0.5 while
        // sy rises to 0.6, short of the 0.75 that would fill the height.
        sx = std::min(box.width() / ink.width(), s * stretch);
        sy = std::min(box.height() / ink.height(), s * stretch);
    } else {
        // 100 px em; the CJK ink is about 90 of it.
        const double s = box.height() / 100.0;
        // Only the width gives way when the text is too long; the height keeps its scale.
        sx = std::min(s, box.width() / ink.width());
        sy = s;
    }
    QTransform t;
    // The last call acts on the points first: ink centre to origin, then scale, then move to the
    // box.
    t.translate(box.center().x(), box.center().y());
    t.scale(sx, sy);
    t.translate(-ink.center().x(), -ink.center().y());
    return t.map(src);
}

void fillText(QPainter& p, const QPainterPath& path, const QBrush& brush, double bold) {
    p.save();
    if (bold > 0) {
        QPen pen(brush, bold, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(brush);
    p.drawPath(path);
    p.restore();
}

void fillTextHalo(QPainter& p, const QPainterPath& path, const QBrush& brush,
                  const QColor& haloColor, double halo, double bold) {
    p.save();
    // Half the pen lies outside the outline, hence twice the halo.
    QPen pen(haloColor, bold + 2 * halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(haloColor);
    p.drawPath(path);
    p.restore();
    fillText(p, path, brush, bold);
}

QColor mix(const QColor& a, const QColor& b, double t) {
    auto m = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

// The target takes the alpha of c, so transparency is unchanged.
QColor lighter(const QColor& c, double t) { return mix(c, QColor(255, 255, 255, c.alpha()), t); }
QColor darker(const QColor& c, double t) { return mix(c, QColor(0, 0, 0, c.alpha()), t); }

QLinearGradient vgrad(double y0, double y1, const QColor& top, const QColor& bottom) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

}  // namespace pics
