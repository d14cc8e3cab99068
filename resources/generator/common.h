// Shared drawing helpers of the picture generator: the picture list, fonts,
// fitted text and a few shapes every family uses.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "compass_layout.h"

#include <functional>
#include <vector>

namespace pics {

// PalettePng: the GIF's quantised colours in a PNG, which loads as an 8-bit
// palette picture (a GIF always loads as 32 bits a pixel).
enum class FileKind { Gif, Png, PalettePng };

// One output file: where it goes, the caption on the contact sheet, how to
// draw it, and the colour half-transparent edge pixels are blended onto
// before the GIF's one-bit transparency cuts them.
struct Picture {
    QString path;   // relative to the resources folder, e.g. "gif/201.gif"
    QString label;  // shown under the picture on the contact sheet
    std::function<QImage()> draw;
    QColor matte;
    FileKind kind = FileKind::Gif;
    QString group;  // heading on the contact sheet
    // An animated GIF is drawn as its frames side by side, of equal width.
    int frames = 1;
    int frameDelay = 0;  // hundredths of a second a frame
};

using PictureList = std::vector<Picture>;

// Families, one per source file.
void addButtonPictures(PictureList& out);
void addTilePictures(PictureList& out);
void addDicePictures(PictureList& out);
void addCompassPictures(PictureList& out);
void addFacePictures(PictureList& out);
void addWindowPictures(PictureList& out);
void addDialogPictures(PictureList& out);
void addPaoPictures(PictureList& out);
void addBoardPictures(PictureList& out);
void addCoinPictures(PictureList& out);

// Pictures one family draws for another.
QImage compassPicture(const std::vector<CompassMark>& marks);  // no marks: the plate alone
QImage diePicture(int w, int h, int value);    // a resting die showing value

// Colours shared between families so that pictures sit well together.
namespace palette {
inline const QColor cloth(24, 104, 64);        // table cloth
inline const QColor clothDark(14, 66, 42);     // rail around the cloth
inline const QColor band(16, 44, 34);          // calm band under the controls
inline const QColor ivoryShade(226, 214, 184);
inline const QColor back(32, 110, 178);        // tile backs
inline const QColor backDark(18, 66, 120);
inline const QColor bubble(255, 251, 236);
}  // namespace palette

// A transparent ARGB image ready for antialiased painting.
QImage blankImage(int w, int h, QColor fill = Qt::transparent);
void setupPainter(QPainter& p);

// The generator's only font, loaded from its file (no fontconfig lookup).
QString heiFamily();
bool loadFonts();

// The outline of text at a fixed design size (100 px), origin at baseline.
QPainterPath textPath(const QString& text);

enum class Fit {
    Bounds,  // the glyphs' ink box fills the box (aspect kept)
    Em,      // scale by the em square to the box height, centre by ink
};

// Text outline scaled and centred into box. stretch lets the ink be
// stretched up to that factor in either direction to fill the box better.
QPainterPath fittedText(const QString& text, const QRectF& box,
                        Fit fit = Fit::Bounds, double stretch = 1.0);

// Fills the outline, emboldened by a pen of width bold in the same brush.
void fillText(QPainter& p, const QPainterPath& path, const QBrush& brush,
              double bold = 0.0);

// Fills with a halo of width halo (drawn first) in haloColor.
void fillTextHalo(QPainter& p, const QPainterPath& path, const QBrush& brush,
                  const QColor& haloColor, double halo, double bold = 0.0);

QColor mix(const QColor& a, const QColor& b, double t);
QColor lighter(const QColor& c, double t);  // towards white
QColor darker(const QColor& c, double t);   // towards black

QLinearGradient vgrad(double y0, double y1, const QColor& top, const QColor& bottom);

}  // namespace pics
