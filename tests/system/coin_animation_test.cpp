// The gold-coin animation of an own kong, played by the real client from the
// file the build lays beside it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include "client_harness.h"
#include "connection/message.h"

namespace jc::systemtest {
namespace {

// The animation control's place on the 1024x768 table.
const QRect kCoinArea(874, 458, 150, 200);

// A point of the area inside the coin in every frame, where the right seat's
// standing tiles lie under it.
const QPoint kOverTiles(66, 60);

QImage GrabCoinArea()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->grabWindow(0, kCoinArea.x(), kCoinArea.y(), kCoinArea.width(), kCoinArea.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The coin's gold: neither cloth, tile ivory nor backs.
bool IsGold(QRgb c) { return qRed(c) > 180 && qGreen(c) > 110 && qGreen(c) < qRed(c) - 20 && qBlue(c) < 110; }

// Gold pixels in the area (the rail's thin gold line passes through it).
int GoldPixels(const QImage& shot)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += IsGold(shot.pixel(x, y)) ? 1 : 0;
    return n;
}

TEST(CoinAnimation, TheBuildLaysAnAnimatedGifBesideTheClient)
{
    QImageReader gif(BinaryPath(QStringLiteral("pic/jinbi.gif")));
    ASSERT_TRUE(gif.canRead()) << gif.errorString().toStdString();
    EXPECT_EQ(gif.format(), "gif");
    EXPECT_TRUE(gif.supportsAnimation());
    EXPECT_GE(gif.imageCount(), 8);
    EXPECT_EQ(gif.size(), kCoinArea.size());
    EXPECT_EQ(gif.loopCount(), -1) << "loops for ever";
}

TEST(CoinAnimation, AnOwnKongShowsItUntilItsEnd)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool (scripts/deps)";
    ClientHarness h;
    h.StartLobby();
    ASSERT_GT(h.StartServer(SeatingScenario() + ScenarioText(QStringLiteral("kong.scn"))), 0);
    Peer& client = h.StartClient(h.DirectLine());

    ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), MsgClaimOptions) == 1; }, 60000));
    EXPECT_TRUE(h.Trace().filter(QStringLiteral("coin animation")).isEmpty()) << "nothing before the kong";
    const QImage table = GrabCoinArea();
    ASSERT_FALSE(table.isNull());
    ASSERT_FALSE(IsGold(table.pixel(kOverTiles))) << "a tile lies there";
    const int before = GoldPixels(table);
    // The kong button, Operation(2).
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("483"),
                                                            QStringLiteral("495"), QStringLiteral("click"),
                                                            QStringLiteral("1")}),
              0);
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("coin animation\tshown"), 15000))
        << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
    QElapsedTimer shown;
    shown.start();
    EXPECT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), MsgClaim) == 1; }, 10000));
    const int frames = QImageReader(BinaryPath(QStringLiteral("pic/jinbi.gif"))).imageCount();
    EXPECT_EQ(h.Trace().filter(QStringLiteral("coin animation\tshown")),
              QStringList{QStringLiteral("coin animation\tshown 874 458 150 200 frames %1").arg(frames)});
    // On screen: the coin in the control's place, above the tiles there.
    QImage shot;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shot = GrabCoinArea();
            return GoldPixels(shot) > before + 1500 && IsGold(shot.pixel(kOverTiles));
        },
        2000))
        << before << " " << GoldPixels(shot);

    // Its one-shot end hides it again, not before.
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("coin animation\thidden"), 15000));
    EXPECT_GT(shown.elapsed(), 1000);
    EXPECT_TRUE(WaitUntil(
        [&] {
            shot = GrabCoinArea();
            return GoldPixels(shot) <= before + 50;
        },
        5000))
        << before << " " << GoldPixels(shot);
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(client.Running());
}

} // namespace
} // namespace jc::systemtest
