/*
 * Runs the nine picture buttons of the main window and the pop-ups they open. A click is
 * dispatched by index, while AnNiuHover remembers which buttons show their highlight, so that
 * moving onto a button sets it and moving over the table takes it back. The start click locks
 * button 2, prepares the table once and reports the player ready; that same lock lets own tiles
 * rise and be lowered again.
 */
#include "shell/buttons.h"

#include "connection/frames.h"
#include "connection/lobby.h"
#include "platform/diagnostics.h"
#include "platform/form.h"
#include "play/boards.h"
#include "shell/banner.h"
#include "shell/exit_form.h"
#include "shell/main_form.h"
#include "shell/player_card.h"
#include "shell/talk_form.h"
#include "shell/vos_set_form.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

#if __has_include("shell/chat.h")
#include "shell/chat.h"
// Without the chat header the macro stays unset and clicks on buttons 0 and 1 do nothing.
#define JC_HAVE_CHAT 1
#endif

namespace jc {

bool StartButtonInStartState() { return Data.RoundNo < 1 && Data.FirstStart; }

// Buttons have a normal and a highlighted picture, but button 2 has two such pairs, 4 and 5 for
// start, 6 and 7 for continue. Later buttons therefore shift by two: button 3 uses 8 and 9, button
// 8 uses 18 and 19.
const QString& ButtonPicture(int k, bool highlighted)
{
    CheckIndex(k, 0, 8, "button");
    const int h = highlighted ? 1 : 0;
    int element;
    if (k < 2)
        element = 2 * k + h;
    else if (k == 2)
        element = (StartButtonInStartState() ? 4 : 6) + h;
    else
        element = 2 * k + 2 + h;
    return ButtonPics[static_cast<size_t>(element)];
}

void ReleaseHandButtons()
{
    MainFormWindow& f = MainForm();
    Data.AnNiuLocked[0] = false;
    Data.AnNiuLocked[1] = false;
    for (int k = 0; k < 3; ++k) {
        Image& b = f.AnNiu(k);
        // A button that was never disabled keeps its picture and hover flag, so a highlight under
        // the mouse is not lost. AnNiuLocked[2] is not touched here, and startClick ignores clicks
        // while it is set.
        if (b.Enabled())
            continue;
        b.SetEnabled(true);
        // A highlight left from before the hand would otherwise outlast it.
        Data.AnNiuHover[static_cast<size_t>(k)] = false;
        LoadResourcePicture(b, ButtonPicture(k, false));
    }
}

// The offsets are fractional table coordinates; they are cut to whole pixels and added to the
// table's place on the screen.
void PlaceOverTable(Form& form, double left, double top)
{
    const QPoint origin = TableRectOnScreen().topLeft();
    form.Window()->move(origin.x() + static_cast<int>(left), origin.y() + static_cast<int>(top));
}

namespace {

void toggle(Form& form)
{
    if (form.Visible())
        form.Hide();
    else
        form.Show();
}

void startClick()
{
    // Only a player is ready for the next hand; a spectator's seat is the watched one.
    if (Data.AnNiuLocked[2] || Data.Spectating)
        return;
    MainFormWindow& f = MainForm();
    // From here StartButtonInStartState is false, so ButtonPicture agrees with the continue
    // picture loaded next.
    Data.FirstStart = false;
    LoadResourcePicture(f.AnNiu(2), ButtonPics[6]);
    f.OK(0).SetVisible(true);
    f.OK(0).BringToFront();
    Data.ContinueWait = false;
    f.Time_Img->SetVisible(false);
    f.Number->SetVisible(false);
    Data.AnNiuLocked[2] = true;
    // The table is cleared before the ready frame goes out, and skipped if it was already prepared
    // for this hand.
    if (!Data.TablePrepared) {
        ClearActionState();
        ResetTable();
        ResetRoundFull();
        Data.TablePrepared = true;
    }
    MsgRec ready{};
    ready.Code = MsgPlayerStatus;
    ready.Seat = Data.SeatRec[0].SeatBit;
    ready.Value[3] = 1;
    SendPacket(ready);
}

void soundSettingsClick()
{
    VosSetForm& dialog = VosSet();
    if (dialog.Visible()) {
        dialog.Hide();
        return;
    }
    dialog.Show();
    const QRect table = TableRectOnScreen();
    const QWidget* w = dialog.Window();
    // Keeps a margin that grows with the dialog: on a table 1000 wide a dialog of 200 starts at
    // 780, leaving 20 at the right.
    PlaceOverTable(dialog, table.width() - 1.1 * w->width(), table.height() - 1.35 * w->height());
}

void minimizeClick()
{
    MainForm().Minimize();
    // The pop-ups are hidden along with the main window, and nothing here shows them again.
    Hero().Hide();
    Score().Hide();
    Talk().Hide();
    VosSet().Hide();
}

void chatClick(int index)
{
#ifdef JC_HAVE_CHAT
    if (index == 0)
        SendChatByButton();
    else
        ToggleTalk();
#else
    (void)index;
#endif
}

void click(int index)
{
    switch (index) {
    case 0:
    case 1: chatClick(index); break;
    case 2: startClick(); break;
    case 3: soundSettingsClick(); break;
    case 4: minimizeClick(); break;
    case 5: toggle(Score()); break;
    case 6: toggle(Hero()); break;
    case 7: OpenGameInfoPage(); break;
    case 8: ToggleExitDialog(); break;
    default: break;
    }
}

// The first raised own tile that the mouse has left goes back into its row.
void lowerRaisedTile(float x, float y)
{
    SeatState& own = Data.SeatRec[0];
    // The hand has 18 slots. A count reaching past them is cut in the shared record itself:
    // FirstConcealed 3 with 16 tiles becomes 15, ending at slot 17.
    if (own.FirstConcealed + own.ConcealedCount - 1 > 17)
        own.ConcealedCount = static_cast<std::int16_t>(18 - own.FirstConcealed);
    MainFormWindow& f = MainForm();
    for (int slot = own.FirstConcealed; slot < own.FirstConcealed + own.ConcealedCount; ++slot) {
        CheckIndex(slot, 0, 17, "hand slot");
        Image& tile = f.MJ_Image(own.Hand[static_cast<size_t>(slot)].Img);
        if (tile.Top() != static_cast<float>(own.HandY - 10))
            continue;
        // The extra 10 at the foot covers the strip the tile left when it rose. Without it a mouse
        // resting there would lower the tile, and the next move would raise it again.
        const bool inside = tile.Left() < x && x < tile.Left() + tile.Width() && tile.Top() < y &&
                            y < tile.Top() + tile.Height() + 10;
        if (inside)
            continue;
        tile.SetTop(own.HandY);
        return;
    }
}

} // namespace

void MainForm_AnNiu_Click(int index)
{
    WithErrorExit([index] { click(index); });
}

void MainForm_AnNiu_MouseMove(int index, int, int, float, float)
{
    WithErrorExit([index] {
        CheckIndex(index, 0, 8, "button");
        bool& hover = Data.AnNiuHover[static_cast<size_t>(index)];
        // Mouse moves come in streams; the flag loads the picture once per visit.
        if (hover)
            return;
        hover = true;
        LoadResourcePicture(MainForm().AnNiu(index), ButtonPicture(index, true));
    });
}

void MainForm_Pic1_MouseMove(int, int, float x, float y)
{
    WithErrorExit([x, y] {
        MainFormWindow& f = MainForm();
        for (int k = 0; k <= 8; ++k) {
            bool& hover = Data.AnNiuHover[static_cast<size_t>(k)];
            if (!hover)
                continue;
            hover = false;
            LoadResourcePicture(f.AnNiu(k), ButtonPicture(k, false));
        }
        // The same two conditions let a tile rise on hover, so otherwise there is none to lower.
        if (Data.AnNiuLocked[2] && !Data.Spectating)
            lowerRaisedTile(x, y);
        HidePlayerCard();
    });
}

void MainForm_Timer_donghua_Timer()
{
    MainFormWindow& f = MainForm();
    // Switches its own timer off, so the animation is hidden once for each start of the timer.
    f.Timer_donghua.SetEnabled(false);
    f.Gif2->SetVisible(false);
    Diagnose(QStringLiteral("coin animation"), QStringLiteral("hidden"));
}

} // namespace jc
