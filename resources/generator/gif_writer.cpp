/*
 * Reduces a true-colour picture to at most 256 indexed colours and encodes the result as a GIF in
 * memory. quantise flattens each pixel to opaque RGB or clear, counts the distinct colours and
 * calls medianCut only when they do not all fit; encodeGif, toImage and toPaletteImage read the
 * IndexedImage it returns. Pixel indices, palette order and the transparent index belong together,
 * so the palette must not be reordered once the pixels are set. writeGif passes the encoded bytes
 * on to writeIfChanged, and an empty byte array is how encodeGif reports failure.
 */
#include "gif_writer.h"

#include <gif_lib.h>

#include <QFile>

#include <algorithm>
#include <unordered_map>

namespace pics {

namespace {

struct Entry {
    std::uint32_t rgb;
    std::uint32_t count;
};

// Axes 0, 1 and 2 shift by 16, 8 and 0 bits for red, green and blue: 0x102030 on axis 1 gives
// 0x20.
int channel(std::uint32_t rgb, int axis) { return int((rgb >> (16 - 8 * axis)) & 0xFF); }

// A half-open range [begin, end) of the entries vector, with figures cached by measure. The boxes
// together cover the vector without overlap, so sorting inside one leaves the others intact.
struct Box {
    std::size_t begin;
    std::size_t end;
    std::uint64_t weight = 0;
    int longest = 0;
    int range = 0;
};

// Must be run again whenever a box gets new bounds, as nothing else refreshes weight, longest and
// range.
void measure(const std::vector<Entry>& e, Box& b) {
    int lo[3] = {255, 255, 255};
    int hi[3] = {0, 0, 0};
    b.weight = 0;
    for (std::size_t i = b.begin; i < b.end; ++i) {
        for (int a = 0; a < 3; ++a) {
            const int c = channel(e[i].rgb, a);
            lo[a] = std::min(lo[a], c);
            hi[a] = std::max(hi[a], c);
        }
        b.weight += e[i].count;
    }
    // Green differences are seen best, blue worst.
    static const int weightOf[3] = {3, 4, 2};
    // Starting at -1 lets a spread of 0 still count for a box of one colour. The strict comparison
    // gives ties to the lower axis: red spread 4 and green spread 3 both score 12, and red wins.
    b.range = -1;
    for (int a = 0; a < 3; ++a) {
        const int r = (hi[a] - lo[a]) * weightOf[a];
        if (r > b.range) {
            b.range = r;
            b.longest = a;
        }
    }
}

// Median cut over the colour histogram; ties are broken on the full colour
// so the order, and with it the palette, never depends on chance.
std::vector<QRgb> medianCut(std::vector<Entry> entries, std::size_t maxColours) {
    std::vector<Box> boxes;
    Box first{0, entries.size()};
    measure(entries, first);
    boxes.push_back(first);
    while (boxes.size() < maxColours) {
        // boxes.size() is no valid index, so it stands for "nothing to split".
        std::size_t pick = boxes.size();
        double best = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A single colour cannot be divided. Entries hold distinct colours, so a box with two
            // or more has a positive range and score.
            if (boxes[i].end - boxes[i].begin < 2) continue;
            const double score = double(boxes[i].range) * boxes[i].range * double(boxes[i].weight);
            if (score > best) {
                best = score;
                pick = i;
            }
        }
        if (pick == boxes.size()) break;
        Box b = boxes[pick];
        const int axis = b.longest;
        std::sort(entries.begin() + long(b.begin), entries.begin() + long(b.end),
                  [axis](const Entry& x, const Entry& y) {
                      const int cx = channel(x.rgb, axis);
                      const int cy = channel(y.rgb, axis);
                      return cx != cy ? cx < cy : x.rgb < y.rgb;
                  });
        std::uint64_t acc = 0;
        // Cuts where the running count reaches half the weight, leaving at least one entry on each
        // side. Counts 5, 1, 1 cut after the first entry (10 >= 7); counts 1, 1, 8 never reach
        // half before the loop stops, and cut after the second.
        std::size_t split = b.begin + 1;
        for (std::size_t i = b.begin; i < b.end - 1; ++i) {
            acc += entries[i].count;
            split = i + 1;
            if (acc * 2 >= b.weight) break;
        }
        Box lo{b.begin, split};
        Box hi{split, b.end};
        measure(entries, lo);
        measure(entries, hi);
        boxes[pick] = lo;
        boxes.push_back(hi);
    }
    std::vector<QRgb> pal;
    for (const Box& b : boxes) {
        std::uint64_t s[3] = {0, 0, 0};
        for (std::size_t i = b.begin; i < b.end; ++i)
            for (int a = 0; a < 3; ++a) s[a] += std::uint64_t(channel(entries[i].rgb, a)) * entries[i].count;
        // Mean weighted by pixel count and rounded to nearest: a sum of 7 over weight 2 gives (7 +
        // 1) / 2 = 4. No box is empty here, so the divisor is at least 1.
        auto avg = [&](int a) { return int((s[a] + b.weight / 2) / b.weight); };
        pal.push_back(qRgb(avg(0), avg(1), avg(2)));
    }
    // Two boxes can average to the same colour. Sorting brings equals together for unique, so the
    // palette may end up shorter than maxColours.
    std::sort(pal.begin(), pal.end());
    pal.erase(std::unique(pal.begin(), pal.end()), pal.end());
    return pal;
}

// Linear search by weighted squared distance; the lowest index wins a tie. Being 10 off costs 200
// in blue but 400 in green. An empty palette would give 0, which is no valid index, so quantise
// fills the palette first.
int nearest(const std::vector<QRgb>& pal, QRgb c) {
    int best = 0;
    long bestD = -1;
    for (std::size_t i = 0; i < pal.size(); ++i) {
        const long dr = qRed(pal[i]) - qRed(c);
        const long dg = qGreen(pal[i]) - qGreen(c);
        const long db = qBlue(pal[i]) - qBlue(c);
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = int(i);
        }
    }
    return best;
}

}  // namespace

IndexedImage quantise(const QImage& image, const QColor& matte) {
    // In premultiplied form the channels are already scaled by alpha, so the blend below only has
    // to add the matte's share.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    IndexedImage out;
    out.width = src.width();
    out.height = src.height();
    const int mr = matte.red(), mg = matte.green(), mb = matte.blue();
    constexpr std::uint32_t kClear = 0xFF000000u;  // never an opaque rgb value
    std::vector<std::uint32_t> flat(std::size_t(out.width) * out.height);
    bool anyClear = false;
    for (int y = 0; y < out.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            const QRgb px = row[x];
            const int a = qAlpha(px);
            std::uint32_t v;
            if (a < 128) {
                v = kClear;
                anyClear = true;
            } else {
                const int ia = 255 - a;
                // Adding 127 rounds the division. With alpha 128, premultiplied red 100 and matte
                // red 200, the matte adds (200 * 127 + 127) / 255 = 100 and the result is 200.
                const int r = std::min(255, qRed(px) + (mr * ia + 127) / 255);
                const int g = std::min(255, qGreen(px) + (mg * ia + 127) / 255);
                const int b = std::min(255, qBlue(px) + (mb * ia + 127) / 255);
                v = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
            }
            flat[std::size_t(y) * out.width + x] = v;
        }
    }
    // Sorting puts equal colours side by side, so each run becomes one entry: 5, 5, 9 gives {5, 2}
    // and {9, 1}. The entries are therefore distinct and ascending.
    std::vector<std::uint32_t> sorted;
    sorted.reserve(flat.size());
    for (std::uint32_t v : flat)
        if (v != kClear) sorted.push_back(v);
    std::sort(sorted.begin(), sorted.end());
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        entries.push_back({sorted[i], std::uint32_t(j - i)});
        i = j;
    }
    // One slot is held back for the transparent entry, so the indices still fit in a byte.
    const std::size_t maxColours = anyClear ? 255 : 256;
    if (entries.size() <= maxColours) {
        for (const Entry& e : entries) out.palette.push_back(0xFF000000u | e.rgb);
    } else {
        out.palette = medianCut(entries, maxColours);
    }
    // A picture that is clear throughout yields no entries, yet the palette needs an opaque
    // colour; black takes index 0 and transparency index 1.
    if (out.palette.empty()) out.palette.push_back(qRgb(0, 0, 0));
    // Runs the palette search once per distinct colour instead of once per pixel. When no cut was
    // needed, each colour finds itself at distance 0.
    std::unordered_map<std::uint32_t, std::uint8_t> lookup;
    for (const Entry& e : entries) lookup[e.rgb] = std::uint8_t(nearest(out.palette, 0xFF000000u | e.rgb));
    // Added only after the lookup is built, so no opaque pixel can land on the transparent index,
    // even one of exactly the matte colour.
    if (anyClear) {
        out.transparent = int(out.palette.size());
        out.palette.push_back(qRgb(matte.red(), matte.green(), matte.blue()));
    }
    out.pixels.resize(flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i)
        out.pixels[i] = flat[i] == kClear ? std::uint8_t(out.transparent) : lookup[flat[i]];
    return out;
}

QImage toImage(const IndexedImage& in) {
    QImage img(in.width, in.height, QImage::Format_ARGB32);
    for (int y = 0; y < in.height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < in.width; ++x) {
            const int idx = in.pixels[std::size_t(y) * in.width + x];
            row[x] = idx == in.transparent ? qRgba(0, 0, 0, 0) : in.palette[std::size_t(idx)];
        }
    }
    return img;
}

// Copies row by row because QImage pads its scan lines to four bytes: a width of 43 takes 44 bytes
// per row.
QImage toPaletteImage(const IndexedImage& in) {
    QImage img(in.width, in.height, QImage::Format_Indexed8);
    QList<QRgb> colours(in.palette.begin(), in.palette.end());
    // Changes only the copied table; in.palette keeps the matte colour at this index.
    if (in.transparent >= 0 && in.transparent < colours.size()) colours[in.transparent] = qRgba(0, 0, 0, 0);
    img.setColorTable(colours);
    for (int y = 0; y < in.height; ++y)
        std::copy_n(in.pixels.begin() + std::ptrdiff_t(y) * in.width, in.width, img.scanLine(y));
    return img;
}

namespace {

// Output callback for giflib, with UserData being the pointer given to EGifOpen. Returning len
// reports that everything was taken; a smaller number would count as a write error.
int appendBytes(GifFileType* gif, const GifByteType* data, int len) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), len);
    return len;
}

}  // namespace

// Once the encoder is open, a failure clears ok and skips the remaining output, but closing and
// freeing still run.
QByteArray encodeGif(const IndexedImage& in, int frames, int delayCs) {
    // GIF colour tables have a power of two entries. Five colours give 3 bits and a table of 8,
    // the spare ones black; a single colour still gets a table of 2.
    int bits = 1;
    while ((1u << bits) < in.palette.size()) ++bits;
    const int size = 1 << bits;
    std::vector<GifColorType> colours(std::size_t(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < in.palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(in.palette[i])), GifByteType(qGreen(in.palette[i])),
                                  GifByteType(qBlue(in.palette[i]))};
    const bool animated = frames > 1;
    // The test for frames < 1 comes first so that the remainder is not taken with 0. Frames must
    // divide the width exactly: 120 across 3 frames gives 40 each.
    if (frames < 1 || in.width % frames) return {};
    const int frameW = in.width / frames;
    QByteArray bytes;
    int err = 0;
    GifFileType* gif = EGifOpen(&bytes, appendBytes, &err);
    if (!gif) return {};
    // Must precede the screen description, which writes the version header; the extension blocks
    // below belong to GIF89a.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    bool ok = map && EGifPutScreenDesc(gif, frameW, in.height, bits, 0, map) == GIF_OK;
    if (ok && animated) {
        // Loops for ever.
        static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType loop[] = {1, 0, 0};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, int(sizeof app), app) == GIF_OK &&
             EGifPutExtensionBlock(gif, int(sizeof loop), loop) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frameW));
    for (int f = 0; ok && f < frames; ++f) {
        // A still picture without transparency needs no control block.
        if (in.transparent >= 0 || animated) {
            GraphicsControlBlock gcb{};
            // Each frame is whole: what it leaves clear must not show the one before.
            gcb.DisposalMode = animated ? DISPOSE_BACKGROUND : DISPOSAL_UNSPECIFIED;
            gcb.UserInputFlag = false;
            gcb.DelayTime = animated ? delayCs : 0;
            gcb.TransparentColor = in.transparent >= 0 ? in.transparent : NO_TRANSPARENT_COLOR;
            GifByteType ext[4];
            const size_t len = EGifGCBToExtension(&gcb, ext);
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK;
        }
        // A control block applies to the image that follows it, hence its place just before this
        // descriptor.
        ok = ok && EGifPutImageDesc(gif, 0, 0, frameW, in.height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < in.height; ++y) {
            // Skips y full rows, then f frames: width 120, frame width 40, row 2, frame 1 starts
            // at 240 + 40 = 280. The copy gives giflib a writable line while in stays const.
            std::copy_n(in.pixels.begin() + long(y) * in.width + long(f) * frameW, frameW, line.begin());
            ok = EGifPutLine(gif, line.data(), frameW) == GIF_OK;
        }
    }
    // Closing writes the trailer and releases gif, so it runs even after an earlier failure.
    if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
    if (map) GifFreeMapObject(map);
    return ok ? bytes : QByteArray();
}

bool writeGif(const QString& path, const IndexedImage& in, int frames, int delayCs) {
    const QByteArray bytes = encodeGif(in, frames, delayCs);
    if (bytes.isEmpty()) return false;
    return writeIfChanged(path, bytes);
}

bool writeIfChanged(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An unchanged file is left alone, so its time stamp says when it last changed.
    if (file.open(QIODevice::ReadOnly)) {
        if (file.readAll() == bytes) return true;
        file.close();
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Flushing pushes Qt's buffer out now, so a late write error still turns into false.
    return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace pics
