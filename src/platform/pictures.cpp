#include "platform/pictures.h"

#include <QFile>
#include <unordered_map>

namespace jc {

namespace {

QString gifPath(int id) { return QStringLiteral(":/gif/%1.gif").arg(id); }

// Node-based, so that a picture handed out stays where it is when later
// pictures are added.
using PictureCache = std::unordered_map<QString, QPixmap>;

const QPixmap& cached(PictureCache& cache, const QString& path)
{
    auto it = cache.find(path);
    if (it == cache.end()) {
        QPixmap pic;
        if (QFile::exists(path))
            pic.load(path);
        it = cache.emplace(path, pic).first;
    }
    return it->second;
}

} // namespace

namespace {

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
    static PictureCache cache;
    // The icon and the cursor are stored as PNG, everything else as GIF.
    const QString gif = QStringLiteral(":/window/%1.gif").arg(name);
    const QString png = QStringLiteral(":/window/%1.png").arg(name);
    return cached(cache, QFile::exists(gif) || !QFile::exists(png) ? gif : png);
}

} // namespace jc
