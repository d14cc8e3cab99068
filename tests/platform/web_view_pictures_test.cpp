/*
 * Checks which addresses a WebView accepts and how pictures are looked up and kept. A table of
 * addresses pins down IsWebAddress, and a view is then driven through accepted and refused
 * addresses to see what it remembers. The picture tests fetch GIFs by id and window pictures by
 * name, and compare cache keys and object addresses to show that a repeated request returns the
 * stored picture. An unknown id or name yields a null picture, not a failure.
 */
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/pictures.h"
#include "platform/web_view.h"

namespace jc {
namespace {

TEST(WebView, OnlyHttpAddressesWithAHostAreWebAddresses)
{
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com/banner.php?id=3", true},
        {"https://example.com", true},
        {"HTTP://EXAMPLE.COM/", true},
        {"http://127.0.0.1:8080/x", true},
        {"ftp://example.com/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"about:blank", false},
        {"", false},
        {"http://", false},
        {"http:example.com", false},
        {"example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(QString::fromUtf8(c.url)), c.web) << c.url;
}

TEST(WebView, NavigateKeepsOnlyWebAddresses)
{
    // Declared before the view, so the parent widget is destroyed after it.
    QWidget form;
    WebView view(&form);
    EXPECT_TRUE(view.LocationUrl().isEmpty());
    EXPECT_FALSE(view.Navigate(QStringLiteral("javascript:alert(1)")));
    EXPECT_TRUE(view.LocationUrl().isEmpty());
    EXPECT_TRUE(view.Navigate(QStringLiteral("http://example.com/a")));
    // A refused address returns false and leaves the last accepted one in place; it neither clears
    // nor replaces it.
    EXPECT_FALSE(view.Navigate(QStringLiteral("file:///tmp/x")));
    EXPECT_EQ(view.LocationUrl(), QStringLiteral("http://example.com/a"));
    EXPECT_TRUE(view.Navigate(QStringLiteral("https://example.com/b")));
    EXPECT_EQ(view.LocationUrl(), QStringLiteral("https://example.com/b"));
}

TEST(Pictures, GifResourcesByIdDecodedOnce)
{
    for (int id : {101, 201, 367, 410}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(HasGifResource(id));
        const QByteArray bytes = GifResourceBytes(id);
        // Both GIF signatures, GIF87a and GIF89a, begin with these four bytes.
        EXPECT_TRUE(bytes.startsWith("GIF8"));
        const QImage& pic = GifResource(id);
        ASSERT_FALSE(pic.isNull());
        EXPECT_EQ(pic.depth(), 8);  // kept as decoded, a quarter of a screen picture
        // An equal cache key shows that the pixels were not decoded again; the equal address below
        // shows that callers share one object.
        EXPECT_EQ(GifResource(id).cacheKey(), pic.cacheKey());
        EXPECT_EQ(&GifResource(id), &pic);
    }
    // "1500" is the id of no picture; the range has holes too.
    for (int id : {1500, 0, -1, 100, 121, 411}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(HasGifResource(id));
        EXPECT_TRUE(GifResourceBytes(id).isEmpty());
        EXPECT_TRUE(GifResource(id).isNull());
    }
}

// The palette form shows exactly the decoded pixels, for every GIF stored.
TEST(Pictures, PaletteGifsShowTheDecodedPixels)
{
    int stored = 0;
    for (int id = 1; id <= 1500; ++id) {
        if (!HasGifResource(id))
            continue;
        ++stored;
        SCOPED_TRACE(id);
        // Both sides are brought to one 32-bit format, so the comparison is of visible colours and
        // not of palette order or index values.
        const QImage decoded = QImage::fromData(GifResourceBytes(id)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(GifResource(id).convertToFormat(QImage::Format_ARGB32_Premultiplied), decoded);
    }
    // Ids without a picture are skipped above, so without this floor the test would pass even if
    // no GIF were found.
    EXPECT_GT(stored, 200);
}

// Callers keep the reference they are given while other pictures are decoded.
TEST(Pictures, AKeptPictureStaysValidWhileOthersAreDecoded)
{
    const QImage& first = GifResource(101);
    const QPixmap& table = WindowPicture(QStringLiteral("table800"));
    const qint64 firstKey = first.cacheKey();
    const qint64 tableKey = table.cacheKey();
    // This range includes ids with no picture, so failed lookups are covered too. If storage moved
    // its entries while growing, the references taken above would dangle.
    for (int id = 102; id <= 420; ++id)
        GifResource(id);
    for (const char* name : {"table1024", "tile", "die", "logo", "icon", "cursor", "a", "b", "c", "d"})
        WindowPicture(QString::fromLatin1(name));
    EXPECT_EQ(first.cacheKey(), firstKey);
    EXPECT_EQ(table.cacheKey(), tableKey);
    EXPECT_EQ(&GifResource(101), &first);
}

TEST(Pictures, WindowPicturesByName)
{
    EXPECT_EQ(WindowPicture(QStringLiteral("table1024")).size(), QSize(1024, 768));
    EXPECT_EQ(WindowPicture(QStringLiteral("table1024")).cacheKey(),
              WindowPicture(QStringLiteral("table1024")).cacheKey());
    EXPECT_FALSE(WindowPicture(QStringLiteral("table800")).isNull());
    // The backgrounds stay palette pictures, a byte a pixel.
    for (const char* name : {"table1024", "table800"}) {
        SCOPED_TRACE(name);
        const QImage& background = WindowImage(QString::fromLatin1(name));
        // At a byte a pixel table1024 takes 1024 * 768 = 786432 bytes of pixels; a 32-bit form
        // would take 3145728.
        EXPECT_EQ(background.format(), QImage::Format_Indexed8);
        EXPECT_EQ(&WindowImage(QString::fromLatin1(name)), &background);
    }
    EXPECT_EQ(WindowImage(QStringLiteral("table800")).size(), QSize(800, 600));
    // The icon and the cursor are stored as PNG.
    EXPECT_FALSE(WindowPicture(QStringLiteral("icon")).isNull());
    EXPECT_EQ(WindowPicture(QStringLiteral("cursor")).size(), QSize(32, 32));
    EXPECT_TRUE(WindowPicture(QStringLiteral("no-such-picture")).isNull());
}

} // namespace
} // namespace jc
