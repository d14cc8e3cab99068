#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/startup.h"
#include "platform/system.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/data.h"

namespace jc {
namespace {

class Startup : public test::StartupTest {
protected:
    // The system commands the lobby has received, in their order.
    std::vector<long> SysCommands() const
    {
        std::vector<long> out;
        for (const test::LobbyCall& c : lobby.calls)
            if (c.kind == QLatin1String("syscommand"))
                out.push_back(c.wParam);
        return out;
    }
    // A fresh main window, as the program makes it, on a fake socket.
    void FreshWindow(int connectTo = GameSocket::Connected)
    {
        UnloadMainForm();
        auto fake = std::make_unique<test::FakeSocket>();
        fake->connectTo = connectTo;
        socket = fake.get();
        MainFormWithoutLineEdits().SetSocket(std::move(fake));
        lobby.calls.clear();
        lobby.attached = false;
    }
};

// Where two pictures of the window differ, for a failure message.
QString Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    QRect box;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++n;
                box |= QRect(x, y, 1, 1);
            }
    return QStringLiteral("%1 pixels in (%2, %3, %4x%5)").arg(n).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

TEST_F(Startup, ADirectLineLeavesTheStartValuesAndConnects)
{
    Load(QStringLiteral("alice$pw$127.0.0.1$9000$大厅$0$$0$$$"));
    EXPECT_FALSE(Data.InGame);
    EXPECT_EQ(Data.RoundNo, -1);
    EXPECT_EQ(Data.TurnTime, 8);
    EXPECT_EQ(Data.LastDiscardImage, -1);
    EXPECT_EQ(Data.BlinkPrevImage, -1);
    EXPECT_TRUE(Data.AnNiuLocked[2]);
    EXPECT_TRUE(Data.FirstStart);
    EXPECT_FALSE(Data.AutoPlay);
    EXPECT_FALSE(Data.Spectating);
    EXPECT_TRUE(Data.ProxyDone);
    EXPECT_EQ(Data.SeatRec[0].Account, QStringLiteral("alice"));
    EXPECT_EQ(Data.SeatRec[0].SeatBit, 0);
    EXPECT_FLOAT_EQ(Data.ScaleX, 1.0f);
    // The full-size table is shown; the small one is never loaded.
    EXPECT_EQ(MainForm().Pic1->Picture().size(), QSize(1024, 768));
    EXPECT_TRUE(MainForm().Pic2->Picture().isNull());
    EXPECT_EQ(socket->connects, 1);
    EXPECT_EQ(socket->host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(socket->port, 9000);
    EXPECT_TRUE(Data.LoginPending);
    EXPECT_TRUE(MainForm().TimerBong.Enabled());
    EXPECT_EQ(MainForm().Sysmsg(0).List(0), QStringLiteral("正在连接服务器..."));
    EXPECT_EQ(MainForm().Location->Caption(), QStringLiteral("大厅"));
    EXPECT_EQ(Data.LoginFrame, BuildLoginFrame(QStringLiteral("alice"), QStringLiteral("pw")));
    EXPECT_EQ(MainForm().Timer_donghua.Interval(), 2350);
    EXPECT_FALSE(MainForm().Timer_donghua.Enabled());
    // The window's first show minimises the lobby that start-up restored.
    EXPECT_EQ(SysCommands(), (std::vector<long>{SC_RESTORE, SC_MINIMIZE}));
    EXPECT_TRUE(lobby.attached);
    // The window procedure answers the lobby from now on.
    lobby.FromLobby(LobbyAskBusy);
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientFree});
}

TEST_F(Startup, ASpectatorLineWatchesTheGivenUser)
{
    // The sixth field, 678, ends the line and becomes the watched user's id. The round number is
    // then 0, where a direct line leaves -1.
    Load(QStringLiteral("bob$pw$127.0.0.1$9000$大厅$678"));
    EXPECT_TRUE(Data.Spectating);
    EXPECT_DOUBLE_EQ(Data.Player[0].UserId, 678.0);
    EXPECT_EQ(Data.RoundNo, 0);
    EXPECT_EQ(socket->connects, 1);
}

TEST_F(Startup, AnUnknownProxyKindIsAMalformedLine)
{
    EXPECT_TRUE(Ends([&] { Load(QStringLiteral("alice$pw$127.0.0.1$9000$大厅$7$proxy$1080$$$")); }));
    EXPECT_EQ(socket->connects, 0);
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 2);
}

TEST_F(Startup, AnyOtherScreenUsesThe800x600Layout)
{
    // 800/1024 and 600/768 are both 0.78125, so the scale follows the small layout and not the
    // 1280x1024 screen. The caption has 11 characters, one over the limit, hence the font size 10
    // - 2 = 8 below.
    Load(QStringLiteral("alice$pw$127.0.0.1$9000$一二三四五六七八九十一$0$"), QSize(1280, 1024));
    EXPECT_FLOAT_EQ(Data.ScaleX, 0.78125f);
    EXPECT_FLOAT_EQ(Data.ScaleY, 0.78125f);
    // The small table is painted into the screen-sized one at its corner.
    const QImage& table = MainForm().Pic1->Picture();
    EXPECT_EQ(table.size(), QSize(1280, 1024));
    EXPECT_EQ(table.pixel(10, 10), MainForm().Pic2->Picture().pixel(10, 10));
    // This point lies outside 800x600, so the small table does not cover it and the background
    // stays black.
    EXPECT_EQ(table.pixel(900, 700), qRgb(0, 0, 0));
    EXPECT_EQ(MainForm().Host->Left(), 6);
    EXPECT_EQ(MainForm().Gif2->Left(), 650);
    // 10 points on this layout, 2 fewer for a caption of more than 10 characters.
    EXPECT_FLOAT_EQ(MainForm().Location->FontSize(), 8);
    EXPECT_EQ(MainForm().AnNiu(1).PictureId(), 381);
}

// The program's own window comes without its line edits, which start-up
// adds after the map: they end up where a whole window has them, on both
// layouts (the small one brings the pao caption to the front).
TEST_F(Startup, LineEditsAddedAfterTheMapSitWhereTheWindowDefinesThem)
{
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(screen.width());
        const QString line = QStringLiteral("alice$pw$127.0.0.1$9000$大厅$0$");
        UnloadMainForm();
        MainForm().SetSocket(std::make_unique<test::FakeSocket>());
        Load(line, screen);
        const TextBox& whole = *MainForm().Chat;
        const int stack = whole.StackIndex();
        const QRect bounds = whole.Widget()->geometry();
        QWidget* const text1Parent = MainForm().Text1->Widget()->parentWidget();
        ASSERT_EQ(text1Parent, MainForm().Pic2->Container());

        UnloadMainForm();
        MainFormWithoutLineEdits().SetSocket(std::make_unique<test::FakeSocket>());
        EXPECT_EQ(MainForm().Chat, nullptr);
        Load(line, screen);
        MainFormWindow& f = MainForm();
        ASSERT_NE(f.Chat, nullptr);
        EXPECT_EQ(f.Chat->StackIndex(), stack);
        EXPECT_EQ(f.Chat->Widget()->geometry(), bounds);
        EXPECT_TRUE(f.Chat->Visible());
        EXPECT_EQ(f.Chat->Widget()->font().pointSizeF(), 15.75);
        EXPECT_EQ(f.Text1->Widget()->parentWidget(), f.Pic2->Container());
        // Adding them again changes nothing.
        TextBox* chat = f.Chat.get();
        f.AddLineEdits();
        EXPECT_EQ(f.Chat.get(), chat);
    }
}

// A proxy that does not answer keeps start-up waiting with events running,
// so the window may paint meanwhile: it paints the table a direct start-up
// shows once it is through, and the lobby is minimised by then.
TEST_F(Startup, AProxyThatDoesNotAnswerIsAwaitedOnTheWholeTable)
{
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(screen.width());
        FreshWindow();
        Load(QStringLiteral("alice$pw$127.0.0.1$9000$大厅$0$$0$$$"), screen);
        const QImage direct = MainForm().Window()->grab().toImage();

        FreshWindow(GameSocket::Connecting);
        QImage waiting;
        std::vector<long> commands;
        clock.onPump = [&] {
            if (!waiting.isNull())
                return;
            waiting = MainForm().Window()->grab().toImage();
            commands = SysCommands();
        };
        Load(QStringLiteral("alice$pw$127.0.0.1$9000$大厅$5$127.0.0.1$1080$$$"), screen);
        clock.onPump = nullptr;
        ASSERT_FALSE(waiting.isNull()) << "start-up did not wait for the proxy";
        EXPECT_TRUE(waiting == direct) << Differences(waiting, direct).toStdString();
        EXPECT_EQ(commands, (std::vector<long>{SC_RESTORE, SC_MINIMIZE}));
        // The wait gave up in time, and the window procedure came after it.
        EXPECT_EQ(socket->closes, 1);
        EXPECT_TRUE(lobby.attached);
    }
}

TEST_F(Startup, TheCoinAnimationIsUsedOnlyWhenItsFileIsThere)
{
    Load(QStringLiteral("alice$pw$127.0.0.1$9000$大厅$0$"));
    EXPECT_FALSE(Data.CoinAnim);
    EXPECT_FALSE(MainForm().Gif2->Visible());
}

TEST_F(Startup, TheCoinAnimationBesideTheProgramIsLoadedAndKeptHidden)
{
    // QFile::copy creates no folders, so pic is made first, and the file must be in place before
    // Load runs.
    QDir(programDir.path()).mkpath(QStringLiteral("pic"));
    const QString coin = programDir.filePath(QStringLiteral("pic/jinbi.gif"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(JICHUAN_SOURCE_DIR "/resources/pic/jinbi.gif"), coin));
    Load(QStringLiteral("alice$pw$127.0.0.1$9000$大厅$0$$0$$$"));
    EXPECT_TRUE(Data.CoinAnim);
    EXPECT_EQ(MainForm().Gif2->FileName(), coin);
    EXPECT_GE(MainForm().Gif2->FrameCount(), 8);
    EXPECT_FALSE(MainForm().Gif2->Visible());
}

TEST_F(Startup, FailuresRestoreTheLobbyAndEnd)
{
    // In turn: a port above 65535, an account that is not ASCII, and two user ids that name
    // nobody. Qt converts "nan" to a double without an error, so a check for failed conversion
    // alone would let it through.
    for (const char* line : {"alice$pw$127.0.0.1$70000$大厅$", "小明$pw$127.0.0.1$9000$大厅$",
                             "bob$pw$127.0.0.1$9000$大厅$abc", "bob$pw$127.0.0.1$9000$大厅$nan"}) {
        // Cleared for each line, or the restore count would add up over the loop instead of being
        // 2 each time.
        lobby.calls.clear();
        UnloadMainForm();
        MainForm().SetSocket(std::make_unique<test::FakeSocket>());
        EXPECT_TRUE(Ends([&] { Load(QString::fromUtf8(line)); })) << line;
        EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 2) << line;
        EXPECT_TRUE(messageBoxes.isEmpty());
    }
}

TEST_F(Startup, AnEmptyLineAsksToStartFromTheLobby)
{
    EXPECT_TRUE(Ends([&] { Load(QStringLiteral("   ")); }));
    EXPECT_EQ(messageBoxes, QStringList{QStringLiteral("本游戏需从游戏大厅中启动！")});
}

TEST_F(Startup, NoLobbyEndsAtOnce)
{
    // The line itself is well formed, so only the absent lobby can be what ends the program before
    // it connects.
    lobby.present = false;
    EXPECT_TRUE(Ends([&] { Load(QStringLiteral("alice$pw$127.0.0.1$9000$大厅$")); }));
    EXPECT_EQ(socket->connects, 0);
}

} // namespace
} // namespace jc
