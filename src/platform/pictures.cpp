#include "platform/pictures.h"

#include <QFile>
#include <QHash>

namespace jc {

namespace {

QString gifPath(int id) { return QStringLiteral(":/gif/%1.gif").arg(id); }

const QPixmap& cached(QHash<QString, QPixmap>& cache, const QString& path)
{
    auto it = cache.find(path);
    if (it == cache.end()) {
        QPixmap pic;
        if (QFile::exists(path))
            pic.load(path);
        it = cache.insert(path, pic);
    }
    return it.value();
}

} // namespace

bool HasGifResource(int id) { return id > 0 && QFile::exists(gifPath(id)); }

QByteArray GifResourceBytes(int id)
{
    if (id <= 0)
        return {};
    QFile f(gifPath(id));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

const QPixmap& GifResource(int id)
{
    static QHash<QString, QPixmap> cache;
    static const QPixmap none;
    if (id <= 0)
        return none;
    return cached(cache, gifPath(id));
}

const QPixmap& WindowPicture(const QString& name)
{
    static QHash<QString, QPixmap> cache;
    // The icon and the cursor are stored as PNG, everything else as GIF.
    const QString gif = QStringLiteral(":/window/%1.gif").arg(name);
    const QString png = QStringLiteral(":/window/%1.png").arg(name);
    return cached(cache, QFile::exists(gif) || !QFile::exists(png) ? gif : png);
}

} // namespace jc
