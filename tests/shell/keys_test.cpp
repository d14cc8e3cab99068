// F1, Esc and the window's resize, and which keys act where the focus is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include "play/boards.h"
#include "shell/chat.h"
#include "shell/exit_form.h"
#include "shell/keys.h"
#include "shell/player_card.h"
#include "shell/talk_form.h"
#include "shell/vos_set_form.h"
#include "shell_fixture.h"

namespace jc::test {
namespace {

using Keys = ShellTest;
JC_BOTH_SCALES(Keys);

TEST_P(Keys, BossKeyHidesEverythingAndRepliesTimeOutAtOnce)
{
    MainFormWindow& f = MainForm();
    f.Show();
    Data.Player[2].Nickname = QStringLiteral("carol");
    MainForm_Tou_MouseMove(2, 0, 0, 1, 1);
    ToggleExitDialog();
    Talk().Show();
    VosSet().Show();
    Hero().Show();
    Score().Show();
    Data.TurnTime = 8;
    lobby.calls.clear();
    Press(f.Pic1->Widget(), Qt::Key_F1);
    EXPECT_TRUE(Data.BossKeyActive);
    EXPECT_FALSE(PlayerCardLoaded());
    EXPECT_FALSE(ExitDialogLoaded());
    EXPECT_FALSE(Talk().Visible());
    EXPECT_FALSE(VosSet().Visible());
    EXPECT_FALSE(Hero().Visible());
    EXPECT_FALSE(Score().Visible());
    EXPECT_EQ(Data.TurnTime, 0);
    EXPECT_TRUE(f.IsMinimized());
    EXPECT_EQ(lobby.SysCommands(SC_MINIMIZE), 1);

    // Restored (by whoever): the boss state ends, the reply time is 8 s
    // whatever the server gave, and the lobby goes down again.
    Data.TurnTime = 0;
    f.Window()->showNormal();
    EXPECT_FALSE(f.IsMinimized());
    EXPECT_FALSE(Data.BossKeyActive);
    EXPECT_EQ(Data.TurnTime, 8);
    EXPECT_GE(lobby.SysCommands(SC_MINIMIZE), 2);
}

// The window system's word, as a window manager's steps bring it: the native
// window is told a state and reports it back.
TEST_P(Keys, TheBossStateHoldsUntilTheWindowIsBackOnTheScreen)
{
    MainFormWindow& f = MainForm();
    f.Show();
    QWindow* native = f.Window()->windowHandle();
    ASSERT_NE(native, nullptr);
    const auto report = [&](Qt::WindowStates state) {
        native->setWindowStates(state);
        QCoreApplication::processEvents();
    };
    Press(f.Pic1->Widget(), Qt::Key_F1);
    QCoreApplication::processEvents();
    // On the way to the icon the window system passes a state without the
    // minimise, while the window is still on the screen.
    report(Qt::WindowNoState);
    EXPECT_TRUE(Data.BossKeyActive);
    EXPECT_EQ(Data.TurnTime, 0);
    EXPECT_TRUE(f.IsMinimized());
    report(Qt::WindowMinimized);
    native->hide();
    QCoreApplication::processEvents();

    // The way back: reported first, then on the screen.
    lobby.calls.clear();
    report(Qt::WindowNoState);
    EXPECT_TRUE(Data.BossKeyActive);
    EXPECT_TRUE(lobby.calls.empty());
    native->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.IsMinimized());
    EXPECT_FALSE(Data.BossKeyActive);
    EXPECT_EQ(Data.TurnTime, 8);
    EXPECT_GE(lobby.SysCommands(SC_MINIMIZE), 1);
}

TEST_P(Keys, RestoringAfterTheMinimiseButtonKeepsTheTurnTime)
{
    MainFormWindow& f = MainForm();
    f.Show();
    Data.TurnTime = 5;
    f.Minimize();
    lobby.calls.clear();
    f.Window()->showNormal();
    EXPECT_EQ(Data.TurnTime, 5);
    EXPECT_GE(lobby.SysCommands(SC_MINIMIZE), 1);
    EXPECT_EQ(f.Window()->pos(), QPoint(0, 0));
}

TEST_P(Keys, TheResizeOfAMinimisedWindowDoesNothing)
{
    MainFormWindow& f = MainForm();
    f.Show();
    f.Minimize();
    Data.BossKeyActive = true;
    lobby.calls.clear();
    MainForm_Form_Resize();
    EXPECT_TRUE(Data.BossKeyActive);
    EXPECT_TRUE(lobby.calls.empty());
}

TEST_P(Keys, BossKeyWithTheLobbyGoneEndsTheProgram)
{
    lobby.present = false;
    EXPECT_TRUE(Ends([] { BossKey(); }));
}

TEST_P(Keys, EscTogglesTheExitDialogOnlyFromTheTable)
{
    MainFormWindow& f = MainForm();
    for (QWidget* w : {f.Chat->Widget(), f.Pic2->Widget(), f.Sysmsg(0).Widget(), f.Sysmsg(1).Widget()}) {
        Press(w, Qt::Key_Escape);
        EXPECT_FALSE(ExitDialogLoaded());
    }
    Press(f.Pic1->Widget(), Qt::Key_Escape);
    ASSERT_TRUE(ExitDialogLoaded());
    EXPECT_TRUE(frmExit().Visible());
    Press(nullptr, Qt::Key_Escape);  // the window itself holds the focus
    EXPECT_FALSE(frmExit().Visible());
}

// Pic2 stays hidden on both layouts, so it never holds the focus.
TEST_P(Keys, F1ActsFromTheChatBoxAndTheSystemLists)
{
    MainFormWindow& f = MainForm();
    for (QWidget* w : {f.Chat->Widget(), f.Sysmsg(0).Widget(), f.Sysmsg(1).Widget()}) {
        Data.BossKeyActive = false;
        Data.TurnTime = 8;
        Press(w, Qt::Key_F1);
        EXPECT_TRUE(Data.BossKeyActive);
        EXPECT_EQ(Data.TurnTime, 0);
    }
    // Once each, not again as the key travels up to the table.
    EXPECT_EQ(lobby.SysCommands(SC_MINIMIZE), 3);
}

// The key sequence is the chat's; the table lets every key but Esc reach it.
TEST_P(Keys, AltThenCShowsTheChatWindowOnlyFromTheTable)
{
    MainFormWindow& f = MainForm();
    ConnectChat(f);
    ConnectShell();
    // The chat reads the application's focus, which needs an active window.
    f.Show();
    QApplication::setActiveWindow(f.Window());
    Press(f.Chat->Widget(), Qt::Key_Alt);
    Press(f.Chat->Widget(), Qt::Key_C);
    EXPECT_FALSE(Talk().Visible());
    Press(f.Pic1->Widget(), Qt::Key_Alt);
    Press(f.Pic1->Widget(), Qt::Key_Escape);  // Esc leaves the sequence as it is
    Press(f.Pic1->Widget(), Qt::Key_C);
    EXPECT_TRUE(Talk().Visible());
    Talk().Hide();
    // F1 between them resets it.
    Press(f.Pic1->Widget(), Qt::Key_Alt);
    Press(f.Pic1->Widget(), Qt::Key_F1);
    Press(f.Pic1->Widget(), Qt::Key_C);
    EXPECT_FALSE(Talk().Visible());
}

TEST(KeyCodes, QtKeysToTheCodesTheHandlersTest)
{
    EXPECT_EQ(KeyCodeOf(Qt::Key_Escape), 27);
    EXPECT_EQ(KeyCodeOf(Qt::Key_F1), 112);
    EXPECT_EQ(KeyCodeOf(Qt::Key_Alt), 18);
    EXPECT_EQ(KeyCodeOf(Qt::Key_C), 67);
    EXPECT_EQ(KeyCodeOf(Qt::Key_Return), 13);
    for (int other : {Qt::Key_F2, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Space})
        EXPECT_EQ(KeyCodeOf(other), 255) << other;
}

} // namespace
} // namespace jc::test
