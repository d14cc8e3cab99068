// The nine buttons: clicks, hover pictures and the table's mouse-move.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "connection/dispatcher.h"
#include "connection/lobby.h"
#include "connection/main_loop.h"
#include "connection/server_frames.h"
#include "play/boards.h"
#include "shell/banner.h"
#include "shell/buttons.h"
#include "shell/exit_form.h"
#include "shell/player_card.h"
#include "shell/talk_form.h"
#include "shell/vos_set_form.h"
#include "shell_fixture.h"

namespace jc::test {
namespace {

using Buttons = ShellTest;
JC_BOTH_SCALES(Buttons);

// ButtonPics is read at the time of the call, so the number follows the layout in use and any
// entry a test has replaced.
int id(int element) { return ButtonPics[static_cast<size_t>(element)].toInt(); }

TEST_P(Buttons, HoverShowsTheHighlightUntilTheMouseIsOverTheTable)
{
    MainFormWindow& f = MainForm();
    // The smaller set from element 2 on at 800x600.
    EXPECT_EQ(id(4), Small() ? 383 : 105);
    for (int k = 0; k <= 8; ++k) {
        SCOPED_TRACE(k);
        // Pictures come in pairs, plain then highlighted. Button 2 owns two pairs, 4/5 for start
        // and 6/7 for continue, so the later buttons are shifted by one pair: button 3 has 8/9 and
        // button 8 has 18/19.
        const int normal = k < 2 ? 2 * k : (k == 2 ? 4 : 2 * k + 2);
        EXPECT_EQ(f.AnNiu(k).PictureId(), id(normal));
        MainForm_AnNiu_MouseMove(k, 0, 0, 3, 3);
        EXPECT_TRUE(Data.AnNiuHover[static_cast<size_t>(k)]);
        EXPECT_EQ(f.AnNiu(k).PictureId(), id(normal + 1));
    }
    // Straight from one button onto the next: all stay lit until the table.
    for (int k = 0; k <= 8; ++k)
        EXPECT_TRUE(Data.AnNiuHover[static_cast<size_t>(k)]) << k;
    // One move over the table has to put out all nine, since moving from button to button clears
    // none of them.
    MainForm_Pic1_MouseMove(0, 0, 500, 400);
    for (int k = 0; k <= 8; ++k) {
        EXPECT_FALSE(Data.AnNiuHover[static_cast<size_t>(k)]);
        EXPECT_EQ(f.AnNiu(k).PictureId(), id(k < 2 ? 2 * k : (k == 2 ? 4 : 2 * k + 2))) << k;
    }
}

TEST_P(Buttons, AMissingHighlightPictureStillSetsAndClearsTheFlag)
{
    // Element 9 is button 3's highlight and element 8, replaced further down, its plain picture.
    // With no picture under that number the old one stays.
    ButtonPics[9] = QStringLiteral("1500");
    Image& b = MainForm().AnNiu(3);
    const int before = b.PictureId();
    MainForm_AnNiu_MouseMove(3, 0, 0, 1, 1);
    EXPECT_TRUE(Data.AnNiuHover[3]);
    EXPECT_EQ(b.PictureId(), before);
    ButtonPics[8] = QStringLiteral("1500");
    MainForm_Pic1_MouseMove(0, 0, 500, 400);
    // The flag must go down although the plain picture could not be loaded, or the button would
    // count as hovered for good.
    EXPECT_FALSE(Data.AnNiuHover[3]);
}

// Locked, or free after a settlement a spectator watched: the watched
// player says when he is ready.
TEST_P(Buttons, ALockedStartButtonOrASpectatorsIgnoresTheClick)
{
    MainFormWindow& f = MainForm();
    ASSERT_TRUE(Data.AnNiuLocked[2]);
    for (const bool spectating : {false, true}) {
        SCOPED_TRACE(spectating);
        Data.Spectating = spectating;
        // Each round leaves just one obstacle: first the lock without spectating, then spectating
        // with the button free. Either alone must stop the click.
        Data.AnNiuLocked[2] = !spectating;
        const int writePos = Data.SendWritePos;
        MainForm_AnNiu_Click(2);
        EXPECT_EQ(f.AnNiu(2).PictureId(), id(4));
        EXPECT_TRUE(Data.FirstStart);
        EXPECT_FALSE(f.OK(0).Visible());
        // An unmoved write position shows that no ready frame was queued, and also that the ring
        // was not reset.
        EXPECT_EQ(Data.SendWritePos, writePos);
        EXPECT_EQ(Data.AnNiuLocked[2], !spectating);
    }
}

TEST_P(Buttons, StartClickSendsReadyAndShowsTheContinuePictureAtOnce)
{
    MainFormWindow& f = MainForm();
    // The click meets a free button with the countdown to the next hand still running and its
    // clock and number on show. It has to stop all of that.
    Data.AnNiuLocked[2] = false;
    Data.SeatRec[0].SeatBit = 4;
    Data.ContinueWait = true;
    f.Time_Img->SetVisible(true);
    f.Number->SetVisible(true);
    MainForm_AnNiu_MouseMove(2, 0, 0, 1, 1);
    EXPECT_EQ(f.AnNiu(2).PictureId(), id(5));
    MainForm_AnNiu_Click(2);
    // Clearing FirstStart is what moves the button from the pair 4/5 to the pair 6/7.
    EXPECT_FALSE(Data.FirstStart);
    EXPECT_EQ(f.AnNiu(2).PictureId(), id(6));
    EXPECT_TRUE(f.OK(0).Visible());
    EXPECT_FALSE(Data.ContinueWait);
    EXPECT_FALSE(f.Time_Img->Visible());
    EXPECT_FALSE(f.Number->Visible());
    // The button locks itself, so a second click cannot send ready again.
    EXPECT_TRUE(Data.AnNiuLocked[2]);
    EXPECT_TRUE(Data.TablePrepared);
    // The reset emptied the rings before the ready frame went in.
    ASSERT_EQ(Data.SendWritePos, FrameSize);
    // Byte 3 holds the code, byte 6 the sender's seat bit, and bytes 14 and 15 a value with its
    // high byte first. Here that is 0 * 256 + 1, meaning ready.
    EXPECT_EQ(Data.SendRing[3], MsgPlayerStatus);
    EXPECT_EQ(Data.SendRing[6], 4);
    EXPECT_EQ(Data.SendRing[14] * 256 + Data.SendRing[15], 1);
    // Still over the button: the next move over the table gives the plain
    // continue picture, not the start one.
    MainForm_Pic1_MouseMove(0, 0, 500, 400);
    EXPECT_EQ(f.AnNiu(2).PictureId(), id(6));
    MainForm_AnNiu_MouseMove(2, 0, 0, 1, 1);
    EXPECT_EQ(f.AnNiu(2).PictureId(), id(7));
}

// With TablePrepared set, the click skips the reset. The two frames already waiting stay in the
// ring, the ready frame becomes the third, and the tile on the table stays visible.
TEST_P(Buttons, APreparedTableIsNotResetTwice)
{
    Data.AnNiuLocked[2] = false;
    Data.TablePrepared = true;
    Data.SendWritePos = 2 * FrameSize;
    MainForm().MJ_Image(5).SetVisible(true);
    MainForm_AnNiu_Click(2);
    EXPECT_EQ(Data.SendWritePos, 3 * FrameSize);
    EXPECT_TRUE(MainForm().MJ_Image(5).Visible());
}

TEST_P(Buttons, TheContinueStateFromTheFirstHand)
{
    // The start state needs both a round number of 0 and FirstStart still set. Losing either one
    // switches button 2 to the continue pair.
    Data.RoundNo = 1;
    EXPECT_FALSE(StartButtonInStartState());
    EXPECT_EQ(ButtonPicture(2, false), ButtonPics[6]);
    Data.RoundNo = 0;
    EXPECT_TRUE(StartButtonInStartState());
    Data.FirstStart = false;
    EXPECT_EQ(ButtonPicture(2, true), ButtonPics[7]);
}

TEST_P(Buttons, SoundSettingsOpenNearTheLowerRightCornerAndClose)
{
    MainForm_AnNiu_Click(3);
    VosSetForm& d = VosSet();
    ASSERT_TRUE(d.Visible());
    const QWidget* w = d.Window();
    const int width = Small() ? 800 : 1024, height = Small() ? 600 : 768;
    // The window keeps a tenth of its own width free on the right and 0.35 of its height free
    // below. A window 200 wide on the large screen starts at 1024 - 220 = 804, fractions being cut
    // off.
    EXPECT_EQ(w->x(), static_cast<int>(width - 1.1 * w->width()));
    EXPECT_EQ(w->y(), static_cast<int>(height - 1.35 * w->height()));
    MainForm_AnNiu_Click(3);
    EXPECT_FALSE(d.Visible());
}

TEST_P(Buttons, MinimiseHidesTheBoardsButLeavesCardExitAndTurnTime)
{
    Score().Show();
    Hero().Show();
    Talk().Show();
    VosSet().Show();
    ToggleExitDialog();
    Data.Player[1].Nickname = QStringLiteral("bob");
    // Hovering over the player's picture brings up his card, which minimising must leave alone.
    MainForm_Tou_MouseMove(1, 0, 0, 1, 1);
    Data.TurnTime = 5;
    MainForm_AnNiu_Click(4);
    EXPECT_TRUE(MainForm().IsMinimized());
    for (Form* form : {static_cast<Form*>(&Score()), static_cast<Form*>(&Hero()), static_cast<Form*>(&Talk()),
                       static_cast<Form*>(&VosSet())})
        EXPECT_FALSE(form->Visible()) << form->Window()->windowTitle().toStdString();
    EXPECT_TRUE(Information().Visible());
    EXPECT_TRUE(frmExit().Visible());
    // The boss key sets the turn time to 0, so an unchanged 5 with BossKeyActive false shows that
    // this button takes a different path.
    EXPECT_EQ(Data.TurnTime, 5);
    EXPECT_FALSE(Data.BossKeyActive);
    // The form is minimised without a system command going through the lobby.
    EXPECT_EQ(lobby.SysCommands(SC_MINIMIZE), 0);
}

TEST_P(Buttons, BoardButtonsToggleTheirBoards)
{
    for (auto [k, form] : {std::pair<int, Form*>{5, &Score()}, {6, &Hero()}}) {
        MainForm_AnNiu_Click(k);
        EXPECT_TRUE(form->Visible()) << k;
        MainForm_AnNiu_Click(k);
        EXPECT_FALSE(form->Visible()) << k;
    }
}

TEST_P(Buttons, RulesButtonOpensTheGameInformationPageInTheBrowser)
{
    MainForm_AnNiu_Click(7);
    EXPECT_EQ(opened, QStringList{QString::fromUtf8(OperatorSite) + QStringLiteral("/gameinfo/jichuan/index.php")});
}

TEST_P(Buttons, ExitButtonOpensAndClosesTheExitDialog)
{
    MainForm_AnNiu_Click(8);
    ASSERT_TRUE(ExitDialogLoaded());
    EXPECT_TRUE(frmExit().Visible());
    MainForm_AnNiu_Click(8);
    ASSERT_TRUE(ExitDialogLoaded());  // hidden, not unloaded
    EXPECT_FALSE(frmExit().Visible());
}

TEST_P(Buttons, AButtonIndexOutsideTheRowTakesTheErrorPath)
{
    // The row ends at button 8, so 9 is the first index outside it. Ends tells whether the call
    // ran into the error path, which also sends one restore command.
    EXPECT_TRUE(Ends([] { MainForm_AnNiu_MouseMove(9, 0, 0, 0, 0); }));
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
}

// Two own tiles raised by the hover over the hand.
class RaisedTiles : public ShellTest {
protected:
    // Three tiles 40 wide stand at 100, 140 and 180 with a resting top of 600. Tiles 0 and 2 are
    // raised by 10 to 590 and tile 1 is at rest.
    void SetUp() override
    {
        ShellTest::SetUp();
        SeatState& own = Data.SeatRec[0];
        own.HandY = 600;
        own.FirstConcealed = 4;
        own.ConcealedCount = 3;
        for (int i = 0; i < 3; ++i) {
            own.Hand[static_cast<size_t>(4 + i)].Img = static_cast<std::int16_t>(20 + i);
            MainForm().MJ_Image(20 + i).SetBounds(100.0f + 40 * i, i == 1 ? 600 : 590, 40, 60);
        }
        // The lock stands for a hand in play. While the start button is free, the mouse-move
        // leaves raised tiles where they are.
        Data.AnNiuLocked[2] = true;
    }
    float Top(int i) { return MainForm().MJ_Image(20 + i).Top(); }
};
JC_BOTH_SCALES(RaisedTiles);

TEST_P(RaisedTiles, StaysInTheStripBelowAndDropsOutsideOneAtATime)
{
    // In the 10-pixel strip under tile 0: it stays; tile 2, which the mouse
    // has left, goes down.
    MainForm_Pic1_MouseMove(0, 0, 120, 655);
    // Tile 0 covers y 590 to 650, so the point (120, 655) lies in the strip below it. Without the
    // strip, a mouse at the foot of a resting tile would raise and drop it in turn.
    EXPECT_EQ(Top(0), 590);
    EXPECT_EQ(Top(2), 600);
    Image& t2 = MainForm().MJ_Image(22);
    // Tile 2 is raised again so that two tiles are up when the mouse leaves the hand.
    t2.SetTop(590);
    // On the table away from both: one per move, the first in the row first.
    MainForm_Pic1_MouseMove(0, 0, 500, 300);
    EXPECT_EQ(Top(0), 600);
    EXPECT_EQ(Top(1), 600);
    // Still up, because the move has already spent its one drop on tile 0. The next move reaches
    // tile 2.
    EXPECT_EQ(Top(2), 590);
    MainForm_Pic1_MouseMove(0, 0, 500, 300);
    EXPECT_EQ(Top(2), 600);
    // Dropping a tile changes its top only; place in the row and size are kept.
    EXPECT_EQ(MainForm().MJ_Image(20).Left(), 100);
    EXPECT_EQ(MainForm().MJ_Image(20).Height(), 60);
    // On the tile's edge is outside it.
    MainForm().MJ_Image(20).SetTop(590);
    // x is exactly tile 0's left edge of 100 while y is well inside it, so the test turns on the
    // edge not counting as inside.
    MainForm_Pic1_MouseMove(0, 0, 100, 620);
    EXPECT_EQ(Top(0), 600);
}

TEST_P(RaisedTiles, StayWhileTheStartButtonIsFreeOrWhileSpectating)
{
    // The two conditions are tried one at a time: a free start button first, then a locked one
    // with spectating.
    Data.AnNiuLocked[2] = false;
    MainForm_Pic1_MouseMove(0, 0, 500, 300);
    EXPECT_EQ(Top(0), 590);
    Data.AnNiuLocked[2] = true;
    Data.Spectating = true;
    MainForm_Pic1_MouseMove(0, 0, 500, 300);
    EXPECT_EQ(Top(0), 590);
}

TEST_P(RaisedTiles, AConcealedCountPastTheLastSlotIsCutFirst)
{
    Data.SeatRec[0].ConcealedCount = 20;
    // The cut count of 14 makes the scan run from slot 4 to slot 17. The slots after the three
    // tiles need a valid image, as an empty one would take the error path.
    for (int slot = 7; slot < 18; ++slot)
        Data.SeatRec[0].Hand[static_cast<size_t>(slot)].Img = 30;
    MainForm_Pic1_MouseMove(0, 0, 500, 300);
    // The hand has 18 slots and the concealed tiles begin at slot 4, so 18 - 4 = 14 is the most
    // that fits.
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 14);
    EXPECT_EQ(Top(0), 600);
}

TEST_P(RaisedTiles, AnEmptySlotInTheScanTakesTheErrorPath)
{
    // An image number of -1 marks an empty slot. Slot 4 is the first of the concealed row, so the
    // scan meets it at once.
    Data.SeatRec[0].Hand[4].Img = -1;
    EXPECT_TRUE(Ends([] { MainForm_Pic1_MouseMove(0, 0, 500, 300); }));
}

// ---- The buttons a hand takes away ----

// A left click as the window system delivers it: a disabled button gets none.
void ClickOnScreen(Image& button)
{
    // The events go to the widget itself, where Qt drops mouse events for a disabled one. Calling
    // MainForm_AnNiu_Click directly would pass over that check.
    QWidget* w = button.Widget();
    const QPointF centre(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    // The last button argument is the state after the event: the left button is down after the
    // press, and none is after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// The ways a hand can end here: four settlements, a profile frame for the own seat, or entering
// again after a lost connection.
enum class HandEnd { ZeroTotals, NewSeating, ReEnter };

struct HandButtonsCase {
    const char* name;
    HandEnd end;
    bool spectating;
};

class HandButtons : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MainForm().Window()->resize(1024, 768);
        ConnectShell();
        ConnectMainLoop();
        lobby.SetWindowProc(MainWndProc);
        socket->state = GameSocket::Connected;
        const int bits[4] = {1, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            Data.SeatRec[static_cast<size_t>(p)].SeatBit = static_cast<std::uint8_t>(bits[p]);
        Data.Player[0].Nickname = QStringLiteral("小明");
        Data.Player[0].Badge = QStringLiteral("会员");
    }
    // Clicks the button on an empty send ring; the code of the one frame it
    // sent, 0 for none.
    static int SentByClick(int k)
    {
        // Both positions go back to 0 so that the frame sent, if there is one, lies at the start
        // of the ring, where its code can be read from byte 3.
        Data.SendReadPos = Data.SendWritePos = 0;
        ClickOnScreen(MainForm().AnNiu(k));
        if (Data.SendWritePos == 0)
            return 0;
        // More than one frame for a single click is an error too, not just a wrong code.
        EXPECT_EQ(Data.SendWritePos, FrameSize);
        return Data.SendRing[3];
    }
    // A typed line and a click on 发送.
    static int SendChat()
    {
        // The text is set before each click because an empty box sends nothing, which would look
        // the same as a disabled button.
        MainForm().Chat->SetText(QStringLiteral("hello"));
        return SentByClick(0);
    }
    static int Continue() { return SentByClick(2); }
};

class HandButtonsEnd : public HandButtons, public ::testing::WithParamInterface<HandButtonsCase> {};

TEST_F(HandButtons, TheSendChatAndContinueButtonsTakeNoClickDuringAHand)
{
    MainFormWindow& f = MainForm();
    // The hand information and then the start of the hand, as the server sends them. After these
    // the three buttons are disabled.
    Deliver(ServerFrame(MsgHandInfo, 4, {5, 7, 0x26, 0}));
    Deliver(ServerFrame(MsgHandStart, 4, {3, 4, 2, 5}));
    EXPECT_EQ(SendChat(), 0);
    ClickOnScreen(f.AnNiu(1));
    EXPECT_FALSE(Talk().Visible());
    EXPECT_EQ(Continue(), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(f.AnNiu(k).PictureId(), ButtonPics[static_cast<size_t>(2 * k + 1)].toInt()) << k;
}

TEST_F(HandButtons, TheEndOfEachHandGivesThemBack)
{
    MainFormWindow& f = MainForm();
    // The second round shows that a hand begun after the continue click takes the buttons away and
    // returns them just as the first did.
    for (int hand = 0; hand < 2; ++hand) {
        SCOPED_TRACE(hand);
        Deliver(ServerFrame(MsgHandInfo, 4, {5, 7, 0x26, 0}));
        Deliver(ServerFrame(MsgHandStart, 4, {3, 4, 2, 5}));
        // One settlement for each of the four seats. The buttons are looked at after the last of
        // them.
        for (int bit : {1, 2, 4, 8})
            Deliver(ServerFrame(MsgSettlement, bit, {0, 1, 0, 0}));
        ASSERT_FALSE(Data.AnNiuLocked[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(f.AnNiu(k).Enabled()) << k;
            EXPECT_FALSE(Data.AnNiuLocked[static_cast<size_t>(k)]) << k;
            // Button 2 may be in its start or its continue state here, so the expected picture
            // comes from ButtonPicture and not from a fixed element.
            EXPECT_EQ(f.AnNiu(k).PictureId(), ButtonPicture(k, false).toInt()) << k;
        }
        EXPECT_EQ(SendChat(), MsgChat);
        ClickOnScreen(f.AnNiu(1));
        EXPECT_TRUE(Talk().Visible());
        // Closes the chat window again, or the click in the next round would hide it instead of
        // showing it.
        ClickOnScreen(f.AnNiu(1));
        EXPECT_EQ(Continue(), MsgPlayerStatus);
        EXPECT_EQ(Data.SendRing[15], 1);  // ready
        // Clicked once, the continue button waits for the next hand's end.
        EXPECT_EQ(Continue(), 0);
    }
}

TEST_P(HandButtonsEnd, SendChatAndContinueWorkAgain)
{
    const HandButtonsCase c = GetParam();
    MainFormWindow& f = MainForm();
    // Set before the hand begins, so that the whole hand, its end included, runs as a watched one.
    Data.Spectating = c.spectating;
    Deliver(ServerFrame(MsgHandInfo, 4, {5, 7, 0x26, 0}));
    Deliver(ServerFrame(MsgHandStart, 4, {3, 4, 2, 5}));
    switch (c.end) {
    case HandEnd::ZeroTotals:
        for (int bit : {1, 2, 4, 8})
            Deliver(ServerFrame(MsgSettlement, bit, {0, 1, 0, 0}));
        break;
    case HandEnd::NewSeating: {
        ProfileFields own;
        own.nickname = QStringLiteral("小明");
        own.account = QStringLiteral("alice");
        own.badge = QStringLiteral("会员");
        // A new seating reaches the table as a profile frame with the own name in it. No
        // settlement comes before it, so this frame has to free the buttons.
        Deliver(ProfileFrame(15, own));
        break;
    }
    case HandEnd::ReEnter:
        ConnectionLost();
        lobby.FromLobby(LobbyAskEnter);
        break;
    }
    // All three are enabled after each ending, for a spectator as well. What stops his continue
    // click is the handler, not the button.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(f.AnNiu(k).Enabled()) << k;
    EXPECT_EQ(SendChat(), MsgChat);
    ClickOnScreen(f.AnNiu(1));
    EXPECT_TRUE(Talk().Visible());
    // The watched player says when he is ready, never his spectator.
    EXPECT_EQ(Continue(), c.spectating ? 0 : MsgPlayerStatus);
}

// Each case gives its name to its test, so the names must differ and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, HandButtonsEnd,
                         ::testing::Values(HandButtonsCase{"ANewSeating", HandEnd::NewSeating, false},
                                           HandButtonsCase{"AReEnter", HandEnd::ReEnter, false},
                                           HandButtonsCase{"ASpectatorsHand", HandEnd::ZeroTotals, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Buttons, TheCoinAnimationEndsAtItsTimer)
{
    MainFormWindow& f = MainForm();
    f.Timer_donghua.SetInterval(2350);
    f.Timer_donghua.SetEnabled(true);
    f.Gif2->SetVisible(true);
    ASSERT_TRUE(f.Timer_donghua.onTimer);
    // The handler is called directly, with no wait for the interval. It switches its own timer
    // off, so the animation ends once.
    f.Timer_donghua.onTimer();
    EXPECT_FALSE(f.Timer_donghua.Enabled());
    EXPECT_FALSE(f.Gif2->Visible());
}

} // namespace
} // namespace jc::test
