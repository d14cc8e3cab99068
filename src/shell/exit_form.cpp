/*
 * Builds the exit dialog and carries out the player's answer. ToggleExitDialog shows or hides one
 * lazily loaded form and works out its place and its warning at each opening. Cancel only unloads
 * the form, while confirming sends the leave message if connected, resets the table's state, and
 * then goes back to the lobby window or ends the program.
 */
#include "shell/exit_form.h"

#include <QTimer>

#include "connection/lobby.h"
#include "platform/diagnostics.h"
#include "platform/pictures.h"
#include "platform/game_socket.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

LazyForm<ExitForm> dialog;

const QColor kText(255, 255, 192);

std::unique_ptr<Label> dialogLabel(QWidget* parent, float l, float t, float w, float h, const QString& text)
{
    auto label = std::make_unique<Label>(parent);
    label->SetBounds(l, t, w, h);
    label->SetTransparent(true);
    label->SetFontName(QStringLiteral("宋体"));
    label->SetFontSize(14.25f);
    label->SetFontBold(true);
    label->SetForeColor(kText);
    label->SetCaption(text);
    return label;
}

std::unique_ptr<Image> pictureButton(QWidget* parent, float l, float t, const QString& picture)
{
    auto button = std::make_unique<Image>(parent);
    button->SetBounds(l, t, 70, 29);
    button->SetHandCursor(true);
    LoadResourcePicture(*button, picture);
    return button;
}

// A spectator gets the question without the warning, even while a hand is being played.
bool warningShown() { return Data.InGame && !Data.Spectating; }

} // namespace

ExitForm::ExitForm() : Form(QStringLiteral("退出"), 320, 180)
{
    QWidget* w = Window();
    // The background picture carries the frame.
    w->setWindowFlag(Qt::FramelessWindowHint);
    Background = std::make_unique<Image>(w);
    Background->SetStretch(true);
    Background->SetBounds(0, 0, 320, 180);
    Background->SetPicture(WindowPicture(QStringLiteral("frame320")), 0);
    Label2 = dialogLabel(w, 32, 32, 265, 22, QStringLiteral("游戏正在进行，逃跑会扣分！"));
    Label1 = dialogLabel(w, 48, 64, 233, 22, QStringLiteral("您真的要退出吗？"));
    pbCloseMe = pictureButton(w, 48, 112, DialogPics[0]);
    pbCancel = pictureButton(w, 184, 112, DialogPics[2]);
    pbCloseMe->onClick = [](int, int, float, float) { frmExit_pbCloseMe_Click(); };
    pbCancel->onClick = [](int, int, float, float) { frmExit_pbCancel_Click(); };
    Label2->SetVisible(warningShown());
}

ExitForm& frmExit() { return dialog.Get(); }
bool ExitDialogLoaded() { return dialog.Loaded(); }
// The two buttons call this from inside their own click, while the form that owns them is still in
// use, so its destruction is put off.
void UnloadExitDialog() { dialog.UnloadLater(); }

void ToggleExitDialog()
{
    // Loaded is asked first because Get would create the dialog just to find it hidden.
    if (dialog.Loaded() && dialog.Get().Visible()) {
        dialog.Get().Hide();
        return;
    }
    ExitForm& d = frmExit();
    QWidget* w = d.Window();
    w->move(PopUpCentredOnTable(w->size()));
    // A dialog that was only hidden is reused without running its constructor, so the warning set
    // there may be out of date by now.
    d.Label2->SetVisible(warningShown());
    d.Show();
    Diagnose(QStringLiteral("exit dialog"), QStringLiteral("open at %1 %2").arg(w->x()).arg(w->y()));
}

void frmExit_pbCloseMe_Click()
{
    WithErrorExit([] {
        MainFormWindow& f = MainForm();
        // Without a connection there is nobody to tell, and the reset below runs all the same. The
        // connection check is switched off before the leave message goes out.
        if (f.Winsock1().State() == GameSocket::Connected) {
            Data.ConnCheck = false;
            Data.ConnTicks = 0;
            SendLeaveMessage();
        }
        Data.TablePrepared = false;
        LeaveTable();
        ResetRound();
        ResetTable();
        UnloadExitDialog();
        // Zero means there is no lobby window to return to. Otherwise the table is minimized first
        // and the lobby is brought back after it.
        if (FindLobby() == 0)
            EndProgram();
        f.Minimize();
        RestoreLobbyWindow();
    });
}

void frmExit_pbCancel_Click() { UnloadExitDialog(); }

} // namespace jc
