// Turns a painted ARGB picture into an indexed one and writes it as a GIF89a
// with one transparent palette entry. The quantisation is deterministic: the
// same picture gives the same bytes on every run.
#pragma once

#include <QColor>
#include <QImage>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace pics {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row-major palette indices
    std::vector<QRgb> palette;         // opaque colours
    int transparent = -1;              // palette index of transparency, or -1
};

// Pixels at least half opaque are blended onto matte and kept; the others
// become the transparent entry.
IndexedImage quantise(const QImage& image, const QColor& matte);

// The indexed picture back as ARGB (transparency as alpha 0).
QImage toImage(const IndexedImage& indexed);
// The same as an 8-bit palette picture.
QImage toPaletteImage(const IndexedImage& indexed);

// frames > 1: the picture is that many frames side by side, written as a
// looping animation showing each for delayCs hundredths of a second.
QByteArray encodeGif(const IndexedImage& indexed, int frames = 1, int delayCs = 0);
bool writeGif(const QString& path, const IndexedImage& indexed, int frames = 1, int delayCs = 0);

// Writes bytes to path unless the file already holds exactly them.
bool writeIfChanged(const QString& path, const QByteArray& bytes);

}  // namespace pics
