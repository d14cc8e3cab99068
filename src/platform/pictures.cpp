#include "platform/pictures.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <type_traits>
#include <unordered_map>

namespace jc {

namespace {

QString gifPath(int id) { return QStringLiteral(":/gif/%1.gif").arg(id); }

// The table backgrounds, the icon and the cursor are stored as PNG,
// everything else as GIF.
QString windowPicturePath(const QString& name)
{
    const QString gif = QStringLiteral(":/window/%1.gif").arg(name);
    const QString png = QStringLiteral(":/window/%1.png").arg(name);
    return QFile::exists(gif) || !QFile::exists(png) ? gif : png;
}

// A GIF as one byte a pixel: the decoder hands out 32-bit pixels, but a GIF
// has at most 256 colours, so a palette of exactly those colours shows the
// very same pixels (a clear pixel is clear whatever colour it had). A picture
// with more colours stays as decoded.
QImage palettePicture(const QString& path)
{
    QImage decoded(path);
    if (decoded.isNull() || decoded.depth() == 8)
        return decoded;
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    QImage palette(decoded.size(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    QHash<QRgb, int> index;
    for (int y = 0; y < decoded.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        uchar* out = palette.scanLine(y);
        for (int x = 0; x < decoded.width(); ++x) {
            const QRgb c = qAlpha(in[x]) == 0 ? 0 : in[x];
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                if (colours.size() == 256)
                    return decoded;
                it = index.insert(c, static_cast<int>(colours.size()));
                colours.append(c);
            }
            out[x] = static_cast<uchar>(*it);
        }
    }
    palette.setColorTable(colours);
    return palette;
}

// Window pictures by name, looked up and decoded once. Node-based, so that a
// picture handed out stays where it is when later pictures are added.
template <class Picture>
using PictureCache = std::unordered_map<QString, Picture>;

template <class Picture>
const Picture& cachedWindowPicture(PictureCache<Picture>& cache, const QString& name)
{
    auto it = cache.find(name);
    if (it == cache.end()) {
        Picture pic;
        const QString path = windowPicturePath(name);
        if constexpr (std::is_same_v<Picture, QImage>) {
            if (QFile::exists(path))
                pic = path.endsWith(QLatin1String(".gif")) ? palettePicture(path) : QImage(path);
        } else if (QFile::exists(path)) {
            pic.load(path);
        }
        it = cache.emplace(name, pic).first;
    }
    return it->second;
}

// What one GIF resource id holds, looked up and decoded once: the table
// changes up to a hundred pictures in one tick.
struct GifEntry {
    bool exists = false;
    QImage picture;
};

const GifEntry& gifEntry(int id)
{
    static std::unordered_map<int, GifEntry> cache;
    auto it = cache.find(id);
    if (it == cache.end()) {
        GifEntry entry;
        const QString path = gifPath(id);
        entry.exists = id > 0 && QFile::exists(path);
        if (entry.exists)
            entry.picture = palettePicture(path);
        it = cache.emplace(id, entry).first;
    }
    return it->second;
}

} // namespace

bool HasGifResource(int id) { return gifEntry(id).exists; }

QByteArray GifResourceBytes(int id)
{
    if (!HasGifResource(id))
        return {};
    QFile f(gifPath(id));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

const QImage& GifResource(int id) { return gifEntry(id).picture; }

const QPixmap& WindowPicture(const QString& name)
{
    static PictureCache<QPixmap> cache;
    return cachedWindowPicture(cache, name);
}

const QImage& WindowImage(const QString& name)
{
    static PictureCache<QImage> cache;
    return cachedWindowPicture(cache, name);
}

} // namespace jc
