#include "platform/pictures.h"

#include <QFile>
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
        if (QFile::exists(path))
            pic.load(path);
        it = cache.emplace(name, pic).first;
    }
    return it->second;
}

// What one GIF resource id holds, looked up and decoded once: the table
// changes up to a hundred pictures in one tick.
struct GifEntry {
    bool exists = false;
    QPixmap picture;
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
            entry.picture.load(path);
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

const QPixmap& GifResource(int id) { return gifEntry(id).picture; }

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
