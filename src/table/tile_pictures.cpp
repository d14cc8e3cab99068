/*
 * Turns tile codes into picture indexes, looks up resource numbers in text tables and puts the GIF
 * on an image control. InitPictureIds must run once the scale is known and before a table is read,
 * since an unfilled entry is an empty string and yields resource number 0. SetTilePicture passes
 * through TilePics to SetPictureById, which throws if an existing resource fails to load, while
 * LoadResourcePicture reports failure by its result.
 */
#include "table/tile_pictures.h"

#include <QFile>

#include "platform/controls.h"
#include "platform/pictures.h"
#include "platform/runtime_error.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/helpers.h"

namespace jc {

std::array<QString, 20> ButtonPics;
std::array<QString, 180> TilePics;
std::array<QString, 18> OperationPics;
std::array<QString, 16> DicePics;
std::array<QString, 8> WordPics;
std::array<QString, 20> PortraitPics;
std::array<QString, 8> DialogPics;
std::array<QString, 4> CompassPics;

namespace {

QString id(int n) { return QString::number(n); }

// A table entry back to its number; an entry that is no number has no
// resource.
int resourceNumber(const QString& entry)
{
    bool ok = false;
    const int n = entry.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

int TileIndex(int tileCode)
{
    const int suit = (tileCode >> 4) & 15;
    // For 0x25 the suit bits are 2, whose bit index is 1, giving 9 + 5 - 1 = 13. Flags above the
    // low byte are masked off, so 0x2025 gives 13 too.
    return BitIndex(static_cast<std::uint8_t>(suit)) * 9 + (tileCode & 15) - 1;
}

void InitPictureIds()
{
    // Only a scale of exactly 1 selects the full-size buttons; any other uses 381 to 398 for
    // entries 2 to 19. The first two entries are the same at every scale.
    const bool fullSize = Data.ScaleX == 1.0f;
    for (int i = 0; i < 20; ++i)
        ButtonPics[i] = id(fullSize || i < 2 ? 101 + i : 379 + i);
    for (int i = 0; i < 180; ++i)
        TilePics[i] = id(201 + i);
    // The chi button and word have their pictures (141..143, 183) like the
    // others; without them an offered chi would be an invisible button.
    for (int i = 0; i < 18; ++i)
        OperationPics[i] = id(141 + i);
    for (int i = 0; i < 16; ++i)
        DicePics[i] = id(161 + i);
    for (int i = 0; i < 8; ++i)
        WordPics[i] = id(183 + i);
    // The ids continue at 401 after the first ten because 201 to 380 belong to the tile pictures.
    for (int i = 0; i < 20; ++i)
        PortraitPics[i] = id(i < 10 ? 191 + i : 391 + i);
    for (int i = 0; i < 8; ++i)
        DialogPics[i] = id(130 + i);
    for (int i = 0; i < 4; ++i)
        CompassPics[i] = id(126 + i);
}

bool SaveResourceToFile(int resId, const QString& kind, const QString& path)
{
    if (kind != QLatin1String("GIF"))
        return false;
    const QByteArray bytes = GifResourceBytes(resId);
    // Checked before the file is opened, so a missing resource does not truncate an existing file.
    if (bytes.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

bool LoadResourcePicture(Image& target, int resId)
{
    // Straight from the embedded resource: the program's folder need not be
    // writable, as the old temporary file required.
    const QImage& pic = GifResource(resId);
    if (pic.isNull())
        return false;
    target.SetPicture(pic, resId);
    return true;
}

bool LoadResourcePicture(Image& target, const QString& resId)
{
    return LoadResourcePicture(target, resourceNumber(resId));
}

void SetPictureById(int img, int resId)
{
    // A missing resource returns before the image is hidden, so its old picture and visibility
    // remain. If loading fails later, the exception leaves the image hidden.
    if (!HasGifResource(resId))
        return;
    Image& image = MainForm().MJ_Image(img);
    image.SetVisible(false);
    if (!LoadResourcePicture(image, resId))
        throw RuntimeError("picture does not load");
    image.SetVisible(true);
}

void SetTilePicture(int img, int pic)
{
    CheckIndex(pic, 0, 179, "picture index");
    SetPictureById(img, resourceNumber(TilePics[static_cast<size_t>(pic)]));
}

QString TileName(int rank, int suit)
{
    static const char* const honours[] = {"东风", "南风", "西风", "北风", "红中", "发财", "白板"};
    switch (suit) {
    // Suit is a bit, not an index: rank 5 with suit 1 is 红中, rank 3 with suit 8 is 3筒, and suit 3
    // gives an empty name. Only the honours limit the rank, as it indexes their array.
    case 1:
        return rank >= 1 && rank <= 7 ? QString::fromUtf8(honours[rank - 1]) : QString();
    case 2: return QString::number(rank) + QStringLiteral("条");
    case 4: return QString::number(rank) + QStringLiteral("万");
    case 8: return QString::number(rank) + QStringLiteral("筒");
    default: return QString();
    }
}

} // namespace jc
