/*
 * Translates Qt keys into the handlers' own codes and runs the boss key from press to restore. F1
 * in any of the four key-down handlers calls BossKey, which sets Data.BossKeyActive and minimizes
 * the window. MainForm_Form_Resize reads that flag when the window is back and gives the turn time
 * a working value again.
 */
#include "shell/keys.h"

#include <Qt>

#include "connection/lobby.h"
#include "platform/diagnostics.h"
#include "play/boards.h"
#include "shell/exit_form.h"
#include "shell/main_form.h"
#include "shell/player_card.h"
#include "shell/talk_form.h"
#include "shell/vos_set_form.h"
#include "table/data.h"

namespace jc {

// Qt's letter and digit keys have the values of their ASCII capitals and digits, so Qt::Key_C is
// 67 and equals KeyC without a case of its own.
int KeyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape: return KeyEsc;
    case Qt::Key_F1: return KeyF1;
    case Qt::Key_Alt: return KeyAlt;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyEnter;
    default: break;
    }
    // Letters and digits keep their codes.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    return 255;
}

void BossKey()
{
    WithErrorExit([] {
        // Set before the window is minimized, so that the resize handler finds it at the next
        // restore.
        Data.BossKeyActive = true;
        UnloadPlayerCard();
        Talk().Hide();
        VosSet().Hide();
        UnloadExitDialog();
        Hero().Hide();
        Score().Hide();
        Data.TurnTime = 0;
        Diagnose(QStringLiteral("boss key"), QStringLiteral("on, turn time 0"));
        MainForm().Minimize();
        MinimizeLobbyWindow();
    });
}

bool MainForm_Pic1_KeyDown(int keyCode, int)
{
    // Esc is handled before the sequence and leaves it as it is.
    if (keyCode == KeyEsc) {
        WithErrorExit(ToggleExitDialog);
        return true;
    }
    if (keyCode == KeyF1)
        BossKey();
    return false;
}

void MainForm_Chat_KeyDown(int keyCode, int)
{
    if (keyCode == KeyF1)
        BossKey();
}

void MainForm_Pic2_KeyDown(int keyCode, int)
{
    if (keyCode == KeyF1)
        BossKey();
}

void MainForm_Sysmsg_KeyDown(int, int keyCode, int)
{
    if (keyCode == KeyF1)
        BossKey();
}

void MainForm_Form_Resize()
{
    WithErrorExit([] {
        MainFormWindow& f = MainForm();
        // Minimizing can itself bring a resize; leaving here keeps that one from ending the boss
        // state at once.
        if (f.IsMinimized())
            return;
        // Topmost and back at once: to the top left corner, above every window.
        f.Window()->move(0, 0);
        f.Raise();
        // An ordinary resize or first showing leaves the turn time alone.
        if (Data.BossKeyActive) {
            Data.TurnTime = 8;
            Data.BossKeyActive = false;
            Diagnose(QStringLiteral("boss key"), QStringLiteral("off, turn time 8"));
        }
        MinimizeLobbyWindow();
    });
}

} // namespace jc
