// What the real client shows on the screen during its blocking pauses, with
// no window manager and under openbox: the client is held still (SIGSTOP)
// once its trace says a pause has begun, and the screen is compared with the
// pictures it must show.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/types.h>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

QImage Gif(int id) { return QImage(QStringLiteral(JICHUAN_SOURCE_DIR "/resources/gif/%1.gif").arg(id)); }

// Within 8 of the colour in each of red, green and blue.
bool Near(QRgb got, QRgb want)
{
    return std::abs(qRed(got) - qRed(want)) <= 8 && std::abs(qGreen(got) - qGreen(want)) <= 8 &&
           std::abs(qBlue(got) - qBlue(want)) <= 8;
}

// The screen's rows that show at least `width` pixels of a colour, and the
// leftmost such pixel of those rows.
struct Band {
    int rows = 0;
    QPoint topLeft{-1, -1};
};

Band BandOf(const QImage& screen, QRgb colour, int width)
{
    Band band;
    for (int y = 0; y < screen.height(); ++y) {
        int count = 0, left = -1;
        for (int x = 0; x < screen.width(); ++x)
            if (Near(screen.pixel(x, y), colour)) {
                ++count;
                if (left < 0)
                    left = x;
            }
        if (count < width)
            continue;
        if (band.rows++ == 0)
            band.topLeft = QPoint(left, y);
        band.topLeft.setX(std::min(band.topLeft.x(), left));
    }
    return band;
}

class Pauses : public ::testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
        if (QGuiApplication::primaryScreen()->size() != QSize(1024, 768))
            GTEST_SKIP() << "the places below are those of the 1024x768 table";
        ManageWindowsFor(GetParam(), h, wm);
    }

    // The screen during the client's pause number n (from 1) of all its
    // pauses, `into` ms after it began, with the client held still in it.
    QImage ScreenInPause(int n, const QString& length, int into = 0)
    {
        const QString begins = QStringLiteral("pause\t") + length;
        auto pauses = [this] {
            QStringList lines;
            for (const QString& l : h.Trace())
                if (l.startsWith(QLatin1String("pause\t")))
                    lines << l;
            return lines;
        };
        // Begun and not over.
        auto inPause = [&] {
            const QStringList p = pauses();
            return p.size() == 2 * n - 1 && p.last() == begins;
        };
        if (!WaitUntil([&] { return pauses().size() >= 2 * n - 1; }, 30000)) {
            ADD_FAILURE() << "no pause " << n << "\n" << h.Trace().join(QLatin1Char('\n')).toStdString();
            return QImage();
        }
        if (into > 0)
            WaitUntil([] { return false; }, into);
        Stopped still(h.Client().Pid());
        if (!inPause()) {
            ADD_FAILURE() << "pause " << n << " was over before the test could look: "
                          << pauses().join(QLatin1String(", ")).toStdString();
            return QImage();
        }
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }

    // Before the harness, so that it outlives the client.
    std::unique_ptr<Peer> wm;
    ClientHarness h;
};

TEST_P(Pauses, ShowWhatTheCeremoniesAndTheDepartureDrewBeforeThem)
{
    // The seating, the hand start with the dice 6 2 then 1 5, the pao result
    // that throws them, then bob leaves the table.
    h.StartLobby();
    ASSERT_GT(h.StartServer(SeatingScenario() + QStringLiteral(
                  "ignore MsgPao\nignore MsgPlayerStatus\n"
                  "send MsgHandInfo seat=2 v0=8 v1=6 v2=0x26\n"
                  "send MsgHandStart seat=2 v0=6 v1=2 v2=1 v3=5\n"
                  "send MsgPao seat=2 v1=1\n"
                  "send MsgPao v1=3 v2=2 v3=5\n"
                  "pause 300\n"
                  "send MsgPlayerStatus seat=13 v3=1\n"
                  "hold\n")),
              0);
    h.StartClient(h.DirectLine());

    // The seat-wind draw: four standing backs side by side in the middle of
    // the table, then one of them turned up as the own wind, 北 for seat bit 1.
    const QImage back = Gif(208), north = Gif(348);
    auto windPlace = [](int i) { return QRect(440 + 36 * i, 334, 36, 50); };
    QImage screen = ScreenInPause(1, QStringLiteral("0.5 s"));
    ASSERT_FALSE(screen.isNull());
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(Shown(screen, back, windPlace(i), true), 0.95) << "back " << i;
    screen = ScreenInPause(2, QStringLiteral("0.5 s"));
    ASSERT_FALSE(screen.isNull());
    int backs = 0, winds = 0;
    for (int i = 0; i < 4; ++i) {
        backs += Shown(screen, back, windPlace(i), true) > 0.95;
        winds += Shown(screen, north, windPlace(i), true) > 0.95;
    }
    EXPECT_EQ(backs, 3);
    EXPECT_EQ(winds, 1);

    // The two throws: the faces of the dice, not a frame of the tumble.
    const QRect dice[2] = {QRect(400, 344, 0, 0), QRect(560, 344, 0, 0)};
    const int thrown[2][2] = {{6, 2}, {1, 5}};
    for (int t = 0; t < 2; ++t) {
        screen = ScreenInPause(3 + t, QStringLiteral("0.6 s"));
        ASSERT_FALSE(screen.isNull());
        for (int d = 0; d < 2; ++d)
            EXPECT_GT(Shown(screen, Gif(160 + thrown[t][d]), dice[d], false), 0.95)
                << "throw " << t << " die " << d;
    }

    // bob leaves: the hand-history board, shown just before the pause, is on
    // the screen throughout it, its lists in their back colour (&H0080C0FF)
    // and its picture around them, even when a window manager maps it.
    screen = ScreenInPause(5, QStringLiteral("2 s"), 1000);
    ASSERT_FALSE(screen.isNull());
    // The round count and the four seats' lists, 324 high and 623 wide
    // together, side by side.
    const Band lists = BandOf(screen, qRgb(0xFF, 0xC0, 0x80), 560);
    EXPECT_GT(lists.rows, 300);
    // The board's picture around them, wherever the window manager put it.
    const QImage hero = QImage(QStringLiteral(JICHUAN_SOURCE_DIR "/resources/window/hero.png"))
                            .convertToFormat(QImage::Format_RGB32);
    const QPoint board = lists.topLeft - QPoint(4, 70);
    double best = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            best = std::max(best, Shown(screen, hero, QRect(board + QPoint(dx, dy), QSize()), false));
    EXPECT_GT(best, 0.9);
    if (GetParam() == WindowManager::None) {
        EXPECT_GT(Shown(screen, hero, QRect(187, 184, 0, 0), false), 0.9) << "centred over the table";
    }
}

INSTANTIATE_TEST_SUITE_P(, Pauses, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         [](const ::testing::TestParamInfo<WindowManager>& info) { return WindowManagerName(info.param); });

} // namespace
} // namespace jc::systemtest
