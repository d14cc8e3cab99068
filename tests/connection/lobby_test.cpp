/*
 * Plays the lobby's side of the window-message talk and checks how the client answers. FromLobby
 * and Deliver run the installed window procedure at once, so a test can read the effects straight
 * after the call: numbers posted back, frames on the fake socket, and the flags in the shared
 * Data. Answers depend on Data.InGame and Data.LoginInProgress, which tests set before the message
 * goes in. The last two tests call LeaveTable and the lobby window helpers directly.
 */
#include <gtest/gtest.h>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/main_loop.h"
#include "play/boards.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "support/fakes.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {
namespace {

using test::TableTest;

class Lobby : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ConnectMainLoop();
        lobby.SetWindowProc(MainWndProc);
        socket->state = GameSocket::Connected;
        // Seat bit 4 is not zero, so it can be recognised in byte 6 of the frame sent on leaving.
        Data.SeatRec[0].SeatBit = 4;
    }
};

TEST_F(Lobby, DuringAHandTheAnswerIsBusyButAnOrderIsObeyed)
{
    Data.InGame = true;
    lobby.FromLobby(LobbyAskBusy);
    lobby.FromLobby(LobbyAskLeave);
    // Both questions get the busy answer, and asking to leave sends nothing: only the order,
    // further down, breaks off a hand.
    EXPECT_EQ(lobby.Posted(), (std::vector<int>{ClientBusy, ClientBusy}));
    EXPECT_TRUE(socket->sent.empty());
    EXPECT_EQ(socket->state, GameSocket::Connected);

    lobby.FromLobby(LobbyOrderLeave);
    EXPECT_FALSE(Data.InGame);
    ASSERT_EQ(socket->sent.size(), 1u);
    const QByteArray& leave = socket->sent[0];
    EXPECT_EQ(leave.size(), FrameSize);
    EXPECT_EQ(static_cast<std::uint8_t>(leave[3]), MsgPlayerStatus);
    EXPECT_EQ(static_cast<std::uint8_t>(leave[6]), 4);
    // With 272 bytes in a frame, 270 zeros mean that the code in byte 3 and the seat in byte 6 are
    // the only bytes set.
    EXPECT_EQ(leave.count('\0'), FrameSize - 2);
    EXPECT_EQ(lobby.Posted().back(), ClientFree);
    EXPECT_DOUBLE_EQ(clock.slept, 0.2);
}

TEST_F(Lobby, AskLeaveDuringALoginIsAnsweredConnectingAndChangesNothing)
{
    // Both flags are set to show which wins: the login in progress decides the answer, so it is
    // ClientConnecting and not ClientBusy.
    Data.LoginInProgress = true;
    Data.InGame = true;
    lobby.FromLobby(LobbyAskLeave);
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientConnecting});
    EXPECT_TRUE(Data.InGame);
    EXPECT_EQ(socket->closes, 0);
}

TEST_F(Lobby, BetweenHandsTheAnswersAreFreeAndLeaveIsObeyed)
{
    lobby.FromLobby(LobbyAskBusy);
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientFree});
    // The same question that was refused during a hand is now carried out: one frame goes out, a
    // second ClientFree is posted and the form is minimised.
    lobby.FromLobby(LobbyAskLeave);
    EXPECT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(lobby.Posted(), (std::vector<int>{ClientFree, ClientFree}));
    EXPECT_TRUE(MainForm().IsMinimized());
}

TEST_F(Lobby, AWindowOtherThanTheLobbyIsIgnored)
{
    for (int message : {LobbyAskBusy, LobbyAskLeave, LobbyOrderLeave, LobbyAskEnter})
        lobby.Deliver(message, 0, 0, 0x777);
    EXPECT_TRUE(lobby.Posted().empty());
    EXPECT_TRUE(socket->sent.empty());
    EXPECT_EQ(socket->connects, 0);
}

TEST_F(Lobby, OtherMessagesGoToThePreviousProcedure)
{
    int seen = 0;
    PrevWndProc = [&](WindowId, int message, long w, long l) {
        seen = message + static_cast<int>(w + l);
        return 42L;
    };
    // The sum 0x200 + 1 + 2 = 0x203 shows that the message and both parameters were passed on
    // unchanged, and 42 that the return value comes back.
    EXPECT_EQ(lobby.Deliver(0x200, 1, 2, lobby.lobbyId), 42);
    EXPECT_EQ(seen, 0x203);
    // The lambda holds a reference to the local seen, so it must be removed before this test
    // returns.
    PrevWndProc = nullptr;
}

TEST_F(Lobby, AskEnterReconnectsAndUnlocksTheStartButton)
{
    Data.ServerHost = QStringLiteral("127.0.0.1");
    Data.ServerPort = 9000;
    Data.AnNiuLocked[2] = true;
    Data.HandBegun = 1;  // a hand was played on the old connection
    Data.LoginWait = true;
    lobby.FromLobby(LobbyAskEnter);
    EXPECT_EQ(socket->closes, 1);  // the open socket is closed before connecting
    EXPECT_EQ(socket->connects, 1);
    EXPECT_EQ(socket->host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(socket->port, 9000);
    EXPECT_TRUE(Data.LoginPending);
    EXPECT_TRUE(Data.LoginInProgress);
    EXPECT_TRUE(MainForm().TimerBong.Enabled());
    // The new login's reply is taken as a first one; its wait starts with its frame.
    EXPECT_EQ(Data.HandBegun, 0);
    EXPECT_FALSE(Data.LoginWait);
    EXPECT_FALSE(Data.AnNiuLocked[2]);
    EXPECT_EQ(MainForm().AnNiu(2).PictureId(), ButtonPics[4].toInt());
}

TEST_F(Lobby, LeaveTableClearsTheTableButKeepsWhoIsWatched)
{
    for (int p = 0; p < 4; ++p) {
        Data.SeatRec[p].Account = QStringLiteral("acct%1").arg(p);
        Data.SeatRec[p].SeatBit = static_cast<std::uint8_t>(1 << p);
        Data.Player[p].Nickname = QStringLiteral("nick");
        Data.Player[p].Coins = 100;
        Data.Player[p].Badge = QStringLiteral("VIP");
        MainForm().Nid(p).SetCaption(QStringLiteral("[VIP] nick"));
        LoadResourcePicture(MainForm().Tou(p), 191);
    }
    Data.Player[0].UserId = 678;
    Data.SendPump = Data.RecvPump = Data.BlinkPump = Data.ReplyWait = true;
    Data.ContinueWait = Data.ConnCheck = Data.BubbleShown = Data.LoginPending = true;
    MainForm().TimerKeepAlive.SetEnabled(true);
    // The fill levels 300 (one frame and 28 bytes) and 544 (two whole frames) show that leaving
    // drops partial frames as well as whole ones.
    Data.RecvWritePos = 300;
    Data.SendWritePos = 544;
    Talk().Text1->AddItem(QStringLiteral("line"));
    Hero().Num->AddItem(QStringLiteral("1"));

    LeaveTable();

    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(Data.SeatRec[p].Account.isEmpty());
        EXPECT_EQ(Data.SeatRec[p].SeatBit, 0);
        EXPECT_TRUE(Data.Player[p].Nickname.isEmpty());
        EXPECT_EQ(Data.Player[p].Coins, 0);
        EXPECT_EQ(Data.Player[p].Badge, QStringLiteral("VIP"));
        EXPECT_TRUE(MainForm().Nid(p).Caption().isEmpty());
        EXPECT_FALSE(MainForm().Tou(p).HasPicture());
    }
    EXPECT_DOUBLE_EQ(Data.Player[0].UserId, 678);
    for (bool flag : {Data.SendPump, Data.RecvPump, Data.LoginPending, Data.BlinkPump, Data.ConnCheck,
                      Data.ReplyWait, Data.ContinueWait, Data.BubbleShown})
        EXPECT_FALSE(flag);
    EXPECT_FALSE(MainForm().TimerBong.Enabled());
    EXPECT_FALSE(MainForm().TimerKeepAlive.Enabled());
    EXPECT_EQ(Data.RecvReadPos + Data.RecvWritePos + Data.SendReadPos + Data.SendWritePos, 0);
    EXPECT_EQ(socket->state, GameSocket::Closed);
    EXPECT_EQ(Talk().Text1->ListCount(), 0);
    EXPECT_EQ(Hero().Num->ListCount(), 0);
    EXPECT_TRUE(Data.AnNiuLocked[2]);
    EXPECT_TRUE(MainForm().IsMinimized());
}

TEST_F(Lobby, NoLobbyWindowEndsRestoreAndMinimiseButNotPost)
{
    lobby.present = false;
    // Posting without a lobby window is quietly dropped, while restoring or minimising it ends the
    // program; Ends reports whether the call did so.
    PostToLobby(ClientFree);
    EXPECT_TRUE(lobby.calls.empty());
    EXPECT_TRUE(Ends([] { RestoreLobbyWindow(); }));
    EXPECT_TRUE(Ends([] { MinimizeLobbyWindow(); }));
}

} // namespace
} // namespace jc
