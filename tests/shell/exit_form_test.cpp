// The exit dialog: its warning, Leave with and without a connection or a
// lobby, and Stay.
#include <gtest/gtest.h>

#include "connection/dispatcher.h"
#include "play/boards.h"
#include "shell/exit_form.h"
#include "shell/talk_form.h"
#include "shell_fixture.h"

namespace jc::test {
namespace {

using ExitDialog = ShellTest;
JC_BOTH_SCALES(ExitDialog);

// The four rows cover every combination: the warning needs a hand in progress and a player who is
// not just watching.
TEST_P(ExitDialog, TheWarningOnlyDuringAHandAtTheTable)
{
    const struct {
        bool inGame, spectating, warning;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    for (const auto& c : cases) {
        Data.InGame = c.inGame;
        Data.Spectating = c.spectating;
        ToggleExitDialog();
        ASSERT_TRUE(frmExit().Visible());
        EXPECT_EQ(frmExit().Label2->Visible(), c.warning) << c.inGame << c.spectating;
        // The second toggle hides the dialog again, so the next row gets an opening of its own and
        // with it a new decision about the warning.
        ToggleExitDialog();
    }
}

TEST_P(ExitDialog, TheWarningIsDecidedAtOpeningAndCentred)
{
    ToggleExitDialog();
    // The hand begins while the dialog is already open, and the label must not react. Only after
    // closing and opening again does the warning appear.
    Data.InGame = true;
    EXPECT_FALSE(frmExit().Label2->Visible());
    ToggleExitDialog();
    EXPECT_FALSE(frmExit().Visible());
    ToggleExitDialog();
    EXPECT_TRUE(frmExit().Label2->Visible());
    const int w = Small() ? 800 : 1024, h = Small() ? 600 : 768;
    // The dialog is 320 by 180 on both layouts, so it stands at 352, 294 on the large one and at
    // 240, 210 on the small one.
    EXPECT_EQ(frmExit().Window()->pos(), QPoint((w - 320) / 2, (h - 180) / 2));
    EXPECT_EQ(frmExit().pbCloseMe->PictureId(), 130);
    EXPECT_EQ(frmExit().pbCancel->PictureId(), 132);
    EXPECT_EQ(frmExit().Label1->Caption(), QStringLiteral("您真的要退出吗？"));
}

TEST_P(ExitDialog, ButtonsTakeTheirPicturesSizeOnTheChatWindowsFrame)
{
    ToggleExitDialog();
    ExitForm& d = frmExit();
    const struct {
        Image* button;
        float left;
    } buttons[] = {{d.pbCloseMe.get(), 48}, {d.pbCancel.get(), 184}};
    for (const auto& b : buttons) {
        EXPECT_EQ(QRectF(b.button->Left(), b.button->Top(), b.button->Width(), b.button->Height()),
                  QRectF(b.left, 112, 70, 29));
        // The position is checked on the real widget as well as in the form's own units. Both are
        // the same at either scale, because this dialog is not scaled with the table.
        EXPECT_EQ(b.button->Widget()->geometry(), QRect(int(b.left), 112, 70, 29));
    }
    // One framed picture behind both windows, at their common size.
    const QImage& frame = d.Background->Picture();
    EXPECT_EQ(frame.size(), QSize(320, 180));
    EXPECT_EQ(Talk().Background->Picture(), frame);
    EXPECT_EQ(d.Window()->size(), Talk().Window()->size());
    EXPECT_TRUE(d.Window()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(Talk().Window()->windowFlags() & Qt::FramelessWindowHint);
    // The chat history fills the frame's sunken panel in the panel's colour.
    const ListBox& history = *Talk().Text1;
    // The list covers x 8 to 312 and y 16 to 173. The three points below are its first pixel, one
    // near the middle and its last pixel, 8 + 305 - 1 and 16 + 158 - 1, so a list larger than the
    // panel would show up in the colour.
    EXPECT_EQ(QRectF(history.Left(), history.Top(), history.Width(), history.Height()), QRectF(8, 16, 305, 158));
    const QColor back = history.Widget()->palette().color(QPalette::Window);
    for (QPoint at : {QPoint(8, 16), QPoint(160, 95), QPoint(312, 173)})
        EXPECT_EQ(frame.pixelColor(at), back) << at.x() << "," << at.y();
}

TEST_P(ExitDialog, StayUnloadsAndTheNextOpeningLoadsAfresh)
{
    ToggleExitDialog();
    const ExitForm* first = &frmExit();
    Data.InGame = true;
    // Stay unloads the dialog, while the toggle merely hides it. The next toggle therefore builds
    // a new one, which decides the warning from the InGame set above.
    frmExit_pbCancel_Click();
    EXPECT_FALSE(ExitDialogLoaded());
    ToggleExitDialog();
    EXPECT_NE(&frmExit(), first);
    EXPECT_TRUE(frmExit().Visible());
    EXPECT_TRUE(frmExit().Label2->Visible());
}

// Leave, connected or not: the table is cleared and the lobby comes back.
TEST_P(ExitDialog, LeaveSendsTheLeaveMessageOnlyWhenConnected)
{
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        MainFormWindow& f = MainForm();
        socket->state = connected ? GameSocket::Connected : GameSocket::Closed;
        // The second pass reuses the same socket, lobby and clock, so what they recorded in the
        // first is wiped before Leave is pressed again.
        socket->sent.clear();
        lobby.calls.clear();
        clock.slept = 0;
        Data.SeatRec[0].SeatBit = 2;
        // Everything set from here to the toggle is state that Leave has to clear. It is set anew
        // in each pass because the first pass has already cleared it.
        Data.ConnCheck = true;
        Data.ConnTicks = 30;
        Data.TablePrepared = true;
        Data.InGame = true;
        Data.Player[1].Nickname = QStringLiteral("bob");
        Talk().Text1->AddItem(QStringLiteral("hello"));
        f.MJ_Image(7).SetVisible(true);
        ToggleExitDialog();
        frmExit_pbCloseMe_Click();

        if (connected) {
            ASSERT_EQ(socket->sent.size(), 1u);
            const QByteArray& frame = socket->sent[0];
            EXPECT_EQ(frame.size(), FrameSize);
            // Leave uses the same player status message as the start button, with the seat bit in
            // byte 6, but its value ends in 0 where ready ends in 1.
            EXPECT_EQ(frame[3], char(MsgPlayerStatus));
            EXPECT_EQ(frame[6], char(2));
            EXPECT_EQ(frame[15], char(0));
            EXPECT_NEAR(clock.slept, 0.2, 1e-9);  // the window blocks while it goes out
        } else {
            EXPECT_TRUE(socket->sent.empty());
            EXPECT_EQ(clock.slept, 0);
        }
        // From here on both passes expect the same result: a lost connection skips the message and
        // the pause, but nothing of the clearing.
        EXPECT_FALSE(Data.ConnCheck);
        EXPECT_EQ(Data.ConnTicks, 0);
        EXPECT_FALSE(Data.TablePrepared);
        EXPECT_FALSE(Data.InGame);
        EXPECT_TRUE(Data.Player[1].Nickname.isEmpty());
        EXPECT_EQ(Talk().Text1->ListCount(), 0);
        EXPECT_FALSE(f.MJ_Image(7).Visible());
        EXPECT_FALSE(ExitDialogLoaded());
        EXPECT_TRUE(f.IsMinimized());
        EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
        EXPECT_EQ(socket->state, GameSocket::Closed);
    }
}

TEST_P(ExitDialog, LeaveWithTheLobbyGoneEndsAfterTheReset)
{
    socket->state = GameSocket::Closed;
    Data.Player[2].Nickname = QStringLiteral("carol");
    ToggleExitDialog();
    // The lobby vanishes only after the dialog is open, so that Leave itself is what finds it
    // missing.
    lobby.present = false;
    EXPECT_TRUE(Ends([] { frmExit_pbCloseMe_Click(); }));
    // The cleared nickname shows that the table was reset before the program ended. With no lobby
    // there is no window to restore, so no command is counted.
    EXPECT_TRUE(Data.Player[2].Nickname.isEmpty());
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 0);
}

TEST_P(ExitDialog, AHandStartUnloadsAShowingDialog)
{
    ToggleExitDialog();
    Data.SeatRec[0].SeatBit = 1;
    MsgRec start{};
    // The message arrives through the normal dispatcher, for the player's own seat 1. The dialog
    // is unloaded and not just hidden, so the next opening decides its warning afresh.
    start.Code = MsgHandStart;
    start.Seat = 1;
    DispatchPacket(start);
    EXPECT_FALSE(ExitDialogLoaded());
}

TEST_P(ExitDialog, TheButtonsAnswerClicks)
{
    ToggleExitDialog();
    ASSERT_TRUE(frmExit().pbCancel->onClick);
    EXPECT_TRUE(frmExit().pbCancel->HandCursor());
    // This goes through the handler attached to the picture, not the free function used above, so
    // it proves the wiring. The dialog is unloaded from within a handler of its own button.
    frmExit().pbCancel->onClick(1, 0, 3, 3);
    EXPECT_FALSE(ExitDialogLoaded());
}

} // namespace
} // namespace jc::test
