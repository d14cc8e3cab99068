/*
 * Steps the timer by hand and pins down at which tick the main loop acts. Bytes arriving on the
 * fake socket go into a receive ring from which ticks take whole frames; SendPacket fills a second
 * ring that ticks empty onto the socket. Around these run the slower jobs, armed by flags and
 * counters in Data: login, connection check, watchdog, countdowns and blinking. Tests set those
 * fields, run an exact number of ticks and look at the result, so changing a period in the loop
 * changes the numbers here.
 */
#include <gtest/gtest.h>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/main_loop.h"
#include "connection/server_frames.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {
namespace {

using test::TableTest;

// Byte 3 carries the message code and the rest stays zero; several copies are joined without a
// gap, as a stream may deliver them in one chunk.
QByteArray frameBytes(int code, int count = 1)
{
    MsgFrame f{};
    f[3] = static_cast<std::uint8_t>(code);
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += FrameBytes(f);
    return out;
}

class MainLoop : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ConnectMainLoop();
        socket->state = GameSocket::Connected;
    }
    // Runs ticks and returns how many frames were read during them.
    int Ticks(int n)
    {
        // Frames are counted by how far the read position moved, so the result means something
        // only while nothing resets or wraps that position in between.
        const int before = Data.RecvReadPos;
        for (int i = 0; i < n; ++i)
            MainForm_TimerBong_Timer();
        return (Data.RecvReadPos - before) / FrameSize;
    }
};

TEST_F(MainLoop, OneFrameAndAByteIsReadAtTheSecondTick)
{
    socket->Arrive(frameBytes(MsgKeepAlive) + QByteArray(1, 'x'));
    EXPECT_EQ(Data.RecvWritePos, 273);
    EXPECT_EQ(Ticks(1), 0);
    EXPECT_EQ(Ticks(1), 1);
    // The extra byte waits for the rest of its frame.
    EXPECT_EQ(Ticks(10), 0);
    EXPECT_EQ(RingWaiting(Data.RecvReadPos, Data.RecvWritePos), 1);
}

TEST_F(MainLoop, TwoFramesInOneChunkFollowOneTickApart)
{
    socket->Arrive(frameBytes(MsgKeepAlive, 2));
    EXPECT_EQ(Ticks(1), 0);
    EXPECT_EQ(Ticks(1), 1);
    EXPECT_EQ(Ticks(1), 1);
    EXPECT_EQ(Ticks(5), 0);
}

TEST_F(MainLoop, PartialFrameIsNotRead)
{
    socket->Arrive(QByteArray(271, '\0'));
    EXPECT_EQ(Ticks(20), 0);
    EXPECT_TRUE(Data.RecvPump);
    // Byte 272 completes the frame, yet it is still read only at the second tick after it arrived,
    // despite the 20 ticks already run.
    socket->Arrive(QByteArray(1, '\0'));
    EXPECT_EQ(Ticks(1), 0);
    EXPECT_EQ(Ticks(1), 1);
}

TEST_F(MainLoop, ASteadyStreamIsStillRead)
{
    // A frame every tick (faster than every 100 ms) must not starve the pump.
    int read = 0;
    for (int i = 0; i < 40; ++i) {
        socket->Arrive(frameBytes(MsgKeepAlive));
        read += Ticks(1);
    }
    read += Ticks(60);
    EXPECT_EQ(read, 40);
}

TEST_F(MainLoop, AFrameAfterAQuietSpellWaitsTwoTicks)
{
    socket->Arrive(frameBytes(MsgKeepAlive));
    EXPECT_EQ(Ticks(2), 1);
    // An odd number of ticks shifts the beat: the frame arrives after tick 9 and is read at tick
    // 11, whereas a reader tied to even ticks would take it at tick 10.
    Ticks(7);
    socket->Arrive(frameBytes(MsgKeepAlive));
    EXPECT_EQ(Ticks(1), 0);
    EXPECT_EQ(Ticks(1), 1);
}

TEST_F(MainLoop, SendPumpSendsOneFramePerTickOnlyWhileConnected)
{
    MsgRec ready;
    ready.Code = MsgPlayerStatus;
    SendPacket(ready);
    SendPacket(ready);
    Ticks(1);
    EXPECT_EQ(socket->sent.size(), 1u);
    Ticks(1);
    EXPECT_EQ(socket->sent.size(), 2u);
    Ticks(1);
    EXPECT_FALSE(Data.SendPump);

    // Queued while closed: taken and dropped at the next tick.
    socket->state = GameSocket::Closed;
    SendPacket(ready);
    Ticks(1);
    EXPECT_EQ(socket->sent.size(), 2u);
    EXPECT_EQ(RingWaiting(Data.SendReadPos, Data.SendWritePos), 0);
}

TEST_F(MainLoop, WatchdogLeavesTheTableAfter500IdleRunsInAHand)
{
    // The watchdog counts runs of the receive pump that find no frame, so one frame is read first
    // to get the pump going and leave the count at zero.
    socket->Arrive(frameBytes(MsgKeepAlive));
    Ticks(2);
    Data.InGame = true;
    // 499 runs every two ticks: still at the table.
    Ticks(2 * 499);
    EXPECT_TRUE(Data.InGame);
    EXPECT_EQ(Data.RecvIdleRuns, 499);
    // The 500th idle run, 1000 ticks after the last frame, leaves the table and sets the count
    // back to 0.
    Ticks(2);
    EXPECT_FALSE(Data.InGame);
    EXPECT_EQ(Data.RecvIdleRuns, 0);
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
    EXPECT_TRUE(MainForm().IsMinimized());
    EXPECT_EQ(socket->state, GameSocket::Closed);
}

TEST_F(MainLoop, WatchdogWithoutLobbyEndsTheProgram)
{
    socket->Arrive(frameBytes(MsgKeepAlive));
    Ticks(2);
    Data.InGame = true;
    lobby.present = false;
    EXPECT_TRUE(Ends([&] { Ticks(2 * 500); }));
    EXPECT_TRUE(messageBoxes.isEmpty());
}

TEST_F(MainLoop, LoginSendsTheFrameFourTicksAfterTheAttempt)
{
    Data.LoginFrame = BuildLoginFrame(QStringLiteral("alice"), QStringLiteral("pw"));
    socket->state = GameSocket::Connecting;
    Data.LoginPending = true;
    Data.LoginTicks = 0;
    // The connection comes up while the login waits.
    clock.onPump = [this] { socket->state = GameSocket::Connected; };
    Ticks(3);
    EXPECT_TRUE(socket->sent.empty());
    Ticks(1);
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0], FrameBytes(Data.LoginFrame));
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientLoginNotice});
    // Sending the frame does not finish the login: LoginInProgress stays set for the server's
    // reply, and the connection check is armed.
    EXPECT_TRUE(Data.LoginInProgress);
    EXPECT_TRUE(Data.ConnCheck);
    EXPECT_FALSE(Data.LoginPending);
}

TEST_F(MainLoop, AFailedConnectionEndsTheLoginWaitAndTheCheckLeaves)
{
    socket->state = GameSocket::Connecting;
    Data.LoginPending = true;
    clock.onPump = [this] { socket->state = GameSocket::Error; };
    Ticks(4);
    EXPECT_TRUE(socket->sent.empty());
    EXPECT_FALSE(Data.LoginInProgress);
    EXPECT_TRUE(Data.ConnCheck);
    // The failed attempt only arms the check; it is the check, due within 80 ticks, that returns
    // to the lobby.
    Ticks(80);
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
    EXPECT_TRUE(MainForm().IsMinimized());
    EXPECT_FALSE(Data.ConnCheck);
}

// The login frame is out on a connection that stays up.
class LoginWait : public MainLoop {
protected:
    void SetUp() override
    {
        MainLoop::SetUp();
        lobby.SetWindowProc(MainWndProc);
        Data.LoginFrame = BuildLoginFrame(QStringLiteral("alice"), QStringLiteral("pw"));
        Data.LoginPending = true;
        Data.LoginTicks = 0;
        // Tick 4 sends the login frame, so the tests below count their wait from here.
        Ticks(4);
        EXPECT_EQ(socket->sent.size(), 1u);
    }
};

TEST_F(LoginWait, ASilentServerIsALostConnectionAfterTwentySeconds)
{
    MainForm().Sysmsg(0).AddItem(QStringLiteral("正在连接服务器..."));
    // One tick short of the limit everything still stands, and the next tick gives up, which fixes
    // the boundary exactly.
    Ticks(LoginWaitPeriod - 1);
    EXPECT_TRUE(Data.LoginInProgress);
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 0);
    Ticks(1);
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
    EXPECT_EQ(MainForm().Sysmsg(0).ListCount(), 0);  // no longer "connecting"
    EXPECT_TRUE(MainForm().IsMinimized());
    EXPECT_EQ(socket->state, GameSocket::Closed);
    EXPECT_FALSE(Data.LoginInProgress);
    // Once only: nothing is left running to take the path again.
    Ticks(3 * LoginWaitPeriod);
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
}

TEST_F(LoginWait, WithoutALobbyItEndsAsTheConnectionCheckDoes)
{
    lobby.present = false;
    EXPECT_TRUE(Ends([&] { Ticks(LoginWaitPeriod); }));
    EXPECT_EQ(messageBoxes, QStringList{QStringLiteral(" 找不到岫禾山庄")});
}

enum class WaitEnd { AReplyInTime, TheLobbysOrderToLeave };

class LoginWaitEndedBy : public LoginWait, public ::testing::WithParamInterface<WaitEnd> {};

TEST_P(LoginWaitEndedBy, NothingIsLostLater)
{
    // Stopping ten ticks before the limit leaves room for the reply, which needs two ticks to be
    // read.
    Ticks(LoginWaitPeriod - 10);
    if (GetParam() == WaitEnd::AReplyInTime) {
        socket->Arrive(FrameBytes(test::ServerFrame(MsgLogin, 0, {0, 8, 0, 1})));
        EXPECT_EQ(Ticks(2), 1);
        EXPECT_EQ(lobby.Posted().back(), ClientOnline);
    } else {
        lobby.FromLobby(LobbyOrderLeave);
    }
    // Three more periods would be ample for a forgotten wait to fire; the restore count of 0 shows
    // that it was really cancelled.
    Ticks(3 * LoginWaitPeriod);
    EXPECT_FALSE(Data.LoginWait);
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 0);
    EXPECT_EQ(socket->state, GetParam() == WaitEnd::AReplyInTime ? GameSocket::Connected : GameSocket::Closed);
}

INSTANTIATE_TEST_SUITE_P(Events, LoginWaitEndedBy,
                         ::testing::Values(WaitEnd::AReplyInTime, WaitEnd::TheLobbysOrderToLeave),
                         [](const ::testing::TestParamInfo<WaitEnd>& info) {
                             return std::string(info.param == WaitEnd::AReplyInTime ? "AReplyInTime"
                                                                                    : "TheLobbysOrderToLeave");
                         });

TEST_F(MainLoop, ConnectionCheckWithoutLobbyShowsTheMessageAndEnds)
{
    Data.ConnCheck = true;
    socket->state = GameSocket::Closed;
    lobby.present = false;
    EXPECT_TRUE(Ends([&] { Ticks(80); }));
    EXPECT_EQ(messageBoxes, QStringList{QStringLiteral(" 找不到岫禾山庄")});
}

TEST_F(MainLoop, KeepAliveCarriesTheOwnSeat)
{
    EXPECT_EQ(MainForm().TimerKeepAlive.Interval(), 5000);
    Data.SeatRec[0].SeatBit = 8;
    MainForm_TimerKeepAlive_Timer();
    // The timer handler only queues the frame; a tick of the main loop sends it.
    Ticks(1);
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(static_cast<std::uint8_t>(socket->sent[0][3]), MsgKeepAlive);
    EXPECT_EQ(static_cast<std::uint8_t>(socket->sent[0][6]), 8);
}

TEST_F(MainLoop, ReplyCountdownWarnsFromFiveAndTimesOutUnanswered)
{
    Data.ReplyWait = true;
    Data.Countdown = 7;
    Ticks(20);
    EXPECT_EQ(MainForm().Number->Caption(), QStringLiteral("6"));
    EXPECT_EQ(MainForm().Number->ForeColorNumber(), 0xFF00);
    Ticks(20);
    EXPECT_EQ(MainForm().Number->Caption(), QStringLiteral("5"));
    EXPECT_EQ(MainForm().Number->ForeColorNumber(), 0xFF);
    // The step from 1 to 0 is the time-out: the number is hidden, ReplyState becomes 3 and
    // Countdown is refilled from TurnTime, here 8.
    Data.Countdown = 1;
    Data.TurnTime = 8;
    Ticks(20);
    EXPECT_FALSE(MainForm().Number->Visible());
    EXPECT_EQ(Data.ReplyState, 3);
    EXPECT_FALSE(Data.ReplyWait);
    EXPECT_EQ(Data.Countdown, 8);
}

TEST_F(MainLoop, ReplyCountdownAfterAnAnswerDoesNothing)
{
    Data.ReplyWait = true;
    Data.Countdown = 0;
    // With ReplyState already 2, a Countdown of 0 must not turn it into the time-out value 3.
    Data.ReplyState = 2;
    Ticks(20);
    EXPECT_EQ(Data.ReplyState, 2);
    EXPECT_TRUE(Data.ReplyWait);
}

TEST_F(MainLoop, ContinueCountdownSendsReadyAndPreparesTheTableOnce)
{
    Data.ContinueWait = true;
    Data.Countdown = 0;
    Data.TablePrepared = true;
    Ticks(20);
    // The countdown puts the ready frame in the send ring, and one more tick lets the pump take it
    // out.
    Ticks(1);
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(static_cast<std::uint8_t>(socket->sent[0][3]), MsgPlayerStatus);
    EXPECT_EQ(static_cast<std::uint8_t>(socket->sent[0][15]), 1);
    EXPECT_FALSE(Data.ContinueWait);
}

TEST_F(MainLoop, ChatButtonBlinksOnlyWhileTheBlinkRuns)
{
    Data.ChatBlinkCount = 8;
    Ticks(16);
    EXPECT_EQ(Data.ChatBlinkCount, 8);
    Data.BlinkPump = true;
    const int normal = ButtonPics[2].toInt(), lit = ButtonPics[3].toInt();
    std::vector<int> shown;
    for (int run = 0; run < 9; ++run) {
        Ticks(8);
        shown.push_back(MainForm().AnNiu(1).PictureId());
    }
    // Normal, highlighted, ... the eighth highlighted, normal from the ninth on.
    EXPECT_EQ(shown, (std::vector<int>{normal, lit, normal, lit, normal, lit, normal, lit, normal}));
    EXPECT_EQ(Data.ChatBlinkCount, 0);
}

TEST_F(MainLoop, TheLastDiscardBlinksThreeStepsThenStaysVisible)
{
    Data.BlinkPump = true;
    Data.LastDiscardImage = 5;
    Data.DiscardBlinkCount = 3;
    Image& tile = MainForm().MJ_Image(5);
    tile.SetVisible(true);
    std::vector<bool> visible;
    // A count of 3 would leave the tile hidden after the third step, so the fourth run has to make
    // it visible again; the fifth shows that it stays so.
    for (int run = 0; run < 5; ++run) {
        Ticks(8);
        visible.push_back(tile.Visible());
    }
    EXPECT_EQ(visible, (std::vector<bool>{false, true, false, true, true}));
}

TEST_F(MainLoop, AFullReceiveRingEndsTheProgram)
{
    // Exactly RingSize bytes at once are already too many: the lobby window is restored and the
    // program ends.
    EXPECT_TRUE(Ends([&] { socket->Arrive(QByteArray(RingSize, '\0')); }));
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
}

} // namespace
} // namespace jc
