/*
 * Drives the client from one timer: each tick of TimerBong advances a count for every row of
 * kSubTimers and runs the actions that are due and whose flag is set. Arriving bytes go into the
 * receive ring, from which recvPump hands one frame at a time to the dispatcher, while sendPump
 * empties the send ring onto the socket. During a proxy handshake the bytes go to a separate ring
 * instead. Flags, counts and ring positions live in the shared Data, so other code starts an
 * action by setting its flag and usually its count. Lost connections end in LeaveForLobby or,
 * without a lobby window, in the end of the program.
 */
#include "connection/main_loop.h"

#include "autoplay/autoplay.h"
#include "connection/dispatcher.h"
#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/proxy.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "play/timeout_action.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// In these colour numbers the lowest byte is red and the next one green.
constexpr long kRed = 0xFF;
constexpr long kGreen = 0xFF00;
const char* const kDisconnected = "已经与服务器断开连接，请重新入座！";

// Leaves the table after a lost connection and hands the user to the lobby.
void leaveAfterLostConnection(bool clearBothLines)
{
    MainFormWindow& f = MainForm();
    f.Sysmsg(0).Clear();
    if (clearBothLines)
        f.Sysmsg(1).Clear();
    f.Sysmsg(0).AddItem(QString::fromUtf8(kDisconnected));
    LeaveForLobby();
}

// Sends at most one frame per tick and switches itself off once less than a whole frame is
// waiting. A frame is taken out of the ring even if the socket is not connected, in which case it
// is dropped.
void sendPump()
{
    if (RingWaiting(Data.SendReadPos, Data.SendWritePos) < FrameSize) {
        Data.SendPump = false;
        return;
    }
    QByteArray frame(FrameSize, '\0');
    for (int i = 0; i < FrameSize; ++i) {
        frame[i] = static_cast<char>(Data.SendRing[static_cast<size_t>(Data.SendReadPos)]);
        Data.SendReadPos = (Data.SendReadPos + 1) % RingSize;
    }
    GameSocket& socket = MainForm().Winsock1();
    if (socket.State() == GameSocket::Connected)
        socket.SendData(frame);
    Data.SendTicks = 0;
}

void recvPump()
{
    // Counts runs without a frame during a game. A run comes every 2 ticks, so 500 of them are
    // about 50 s of silence, after which the connection is given up.
    if (Data.InGame) {
        ++Data.RecvIdleRuns;
        if (Data.RecvIdleRuns >= 500) {
            Data.RecvIdleRuns = 0;
            if (FindLobby() != 0)
                leaveAfterLostConnection(false);
            else
                EndProgram();
        }
    }
    if (RingWaiting(Data.RecvReadPos, Data.RecvWritePos) >= FrameSize) {
        ReadPacket();
        DispatchPacket(Data.InMsg);
        if (Data.InGame)
            Data.RecvIdleRuns = 0;
    }
    // With another whole frame waiting the count starts at 1, so the next tick brings it to the
    // period of 2 and the backlog drains at one frame per tick. Otherwise the pump rests for two
    // ticks.
    Data.RecvTicks = RingWaiting(Data.RecvReadPos, Data.RecvWritePos) >= FrameSize ? 1 : 0;
}

void loginStep()
{
    PostToLobby(ClientLoginNotice);
    GameSocket& socket = MainForm().Winsock1();
    // A connection that fails ends the wait; the connection check then takes
    // the lost-connection path.
    WaitUntil([&socket] {
        const int s = socket.State();
        return s == GameSocket::Connected || s == GameSocket::Error || s == GameSocket::Closed;
    });
    if (socket.State() == GameSocket::Connected) {
        Data.LoginInProgress = true;
        socket.SendData(FrameBytes(Data.LoginFrame));
        StartLoginWait();
    }
    // The check is switched on even if the connection failed, since it is what reports the
    // failure. Its count has been running while the flag was clear, so without the reset the check
    // could come well before its 80 ticks (4 s).
    Data.ConnCheck = true;
    Data.ConnTicks = 0;
    Data.LoginPending = false;
    Data.LoginTicks = 0;
}

void showChatButton(bool highlighted)
{
    LoadResourcePicture(MainForm().AnNiu(1), ButtonPics[highlighted ? 3 : 2]);
}

void blinkStep()
{
    MainFormWindow& f = MainForm();
    if (Data.DiscardBlinkCount > 0) {
        --Data.DiscardBlinkCount;
        if (Data.LastDiscardImage >= 0) {
            Image& img = f.MJ_Image(Data.LastDiscardImage);
            img.SetVisible(!img.Visible());
        }
        // The blink may have left the previous discard hidden, so it is shown again when a new
        // tile takes over.
        if (Data.BlinkPrevImage >= 0 && Data.BlinkPrevImage != Data.LastDiscardImage)
            f.MJ_Image(Data.BlinkPrevImage).SetVisible(true);
        Data.BlinkPrevImage = Data.LastDiscardImage;
    } else if (Data.LastDiscardImage >= 0) {
        f.MJ_Image(Data.LastDiscardImage).SetVisible(true);
    }

    // The last step shows the highlighted picture; the run after it the normal one.
    if (Data.ChatBlinkCount > 0) {
        --Data.ChatBlinkCount;
        // A count of 4 gives 3 normal, 2 highlighted, 1 normal, 0 highlighted.
        showChatButton(Data.ChatBlinkCount % 2 == 0);
    } else {
        showChatButton(false);
    }
    Data.BlinkTicks = 0;
}

// Counts down first and then shows the result, so going from 6 to 5 gives the first red number.
// Callers make sure that Countdown is above 0.
void showCountdown(bool warnWithSound)
{
    Label& number = *MainForm().Number;
    --Data.Countdown;
    number.SetCaption(QString::number(Data.Countdown));
    if (Data.Countdown <= 5) {
        if (warnWithSound && Data.ActionSoundOn) {
            PlaySoundFile(EffectFile[6], false);
            SetSoundVolume(3000);
        }
        number.SetForeColorNumber(kRed);
    } else {
        number.SetForeColorNumber(kGreen);
    }
}

void replyCountdown()
{
    MainFormWindow& f = MainForm();
    if (Data.Countdown > 0)
        showCountdown(true);
    // The second that reaches 0 times out at once.
    if (Data.Countdown <= 0 && Data.ReplyState < 2) {
        // State 3 fails the test above, so the time-out is not taken twice. The flag and Countdown
        // are put back before the time-out action runs, so nothing that action sets in them is
        // overwritten here.
        Data.ReplyState = 3;
        f.Time_Img->SetVisible(false);
        f.Number->SetVisible(false);
        Data.Countdown = Data.TurnTime;
        Data.ReplyWait = false;
        // A spectator's time-out would answer for the watched player.
        if (!Data.Spectating) {
            if (Data.AutoPlay)
                TimeoutActAi();
            else
                TimeoutActDefault();
        }
    }
    Data.ReplyTicks = 0;
}

// Here 0 stays on display for one period: the run that reaches it only shows it, and the next run,
// 20 ticks later, sends the status message. replyCountdown acts in the same run instead.
void continueCountdown()
{
    MainFormWindow& f = MainForm();
    if (Data.Countdown > 0) {
        showCountdown(false);
    } else {
        f.Number->SetVisible(false);
        f.Time_Img->SetVisible(false);
        // TablePrepared keeps the table from being reset a second time if that has already been
        // done.
        if (!Data.TablePrepared) {
            LoadResourcePicture(f.AnNiu(2), ButtonPics[6]);
            Data.AnNiuLocked[2] = true;
            ClearActionState();
            ResetTable();
            ResetRoundFull();
            Data.TablePrepared = true;
        }
        MsgRec ready;
        ready.Code = MsgPlayerStatus;
        ready.Seat = Data.SeatRec[0].SeatBit;
        ready.Value[3] = 1;
        SendPacket(ready);
        Data.ContinueWait = false;
    }
    Data.ContinueTicks = 0;
}

void connectionCheck()
{
    GameSocket& socket = MainForm().Winsock1();
    if (!Data.ProxyDone)
        ProxyHandshakeFailed(socket);  // a whole check period without a connected proxy
    else if (socket.State() != GameSocket::Connected)
        ConnectionLost();
    Data.ConnTicks = 0;
}

// Runs every 40 ticks, or 2 s, while BubbleShown is set.
void bubbleStep()
{
    MainFormWindow& f = MainForm();
    f.Speak(Data.BubbleIndex).SetVisible(false);
    f.Words->SetVisible(false);
    Data.BubbleTicks = 0;
}

// One row of the main loop. Member pointers let a row name its flag and count inside Data; period
// is in ticks of 50 ms.
struct SubTimer {
    bool TableData::*flag;
    int TableData::*ticks;
    int period;
    void (*action)();
};

// Rows run from top to bottom, and the order matters when one ends the connection. If
// connectionCheck and the login wait fall due in the same tick, the first leaves the table and
// clears LoginWait, so ConnectionLost is not run twice.
const SubTimer kSubTimers[] = {
    {&TableData::SendPump, &TableData::SendTicks, 1, sendPump},
    {&TableData::RecvPump, &TableData::RecvTicks, 2, recvPump},
    {&TableData::LoginPending, &TableData::LoginTicks, 4, loginStep},
    {&TableData::BlinkPump, &TableData::BlinkTicks, 8, blinkStep},
    {&TableData::ReplyWait, &TableData::ReplyTicks, 20, replyCountdown},
    {&TableData::ContinueWait, &TableData::ContinueTicks, 20, continueCountdown},
    {&TableData::ConnCheck, &TableData::ConnTicks, 80, connectionCheck},
    {&TableData::BubbleShown, &TableData::BubbleTicks, 40, bubbleStep},
    // No reply to the login in time: the connection is as good as lost.
    {&TableData::LoginWait, &TableData::LoginWaitTicks, LoginWaitPeriod, ConnectionLost},
};

} // namespace

void StartLoginWait()
{
    Data.LoginWait = true;
    // The count runs even while LoginWait is clear. Left at 390, say, it would end the wait after
    // 10 ticks instead of 400.
    Data.LoginWaitTicks = 0;
}

// Adding RingSize keeps the difference from going negative after a wrap: with readPos at RingSize
// - 10 and writePos at 5 the result is 15. Equal positions give 0, so a ring can hold at most
// RingSize - 1 bytes.
int RingWaiting(int readPos, int writePos) { return (writePos + RingSize - readPos) % RingSize; }

void MainForm_TimerBong_Timer()
{
    Timer& bong = MainForm().TimerBong;
    // The timer is off during the pass, so an action that waits, such as loginStep, is not entered
    // again by a new tick.
    bong.SetEnabled(false);
    WithErrorExit([] {
        // All counts advance before the first action runs, so a value an action sets, such as the
        // 1 from recvPump, is not raised again in this tick.
        for (const SubTimer& t : kSubTimers)
            ++(Data.*t.ticks);
        for (const SubTimer& t : kSubTimers) {
            if (Data.*t.ticks >= t.period && Data.*t.flag)
                t.action();
            // Also resets counts whose flag is clear, and that of an action that returned early,
            // as sendPump does on an empty ring.
            if (Data.*t.ticks >= t.period)
                Data.*t.ticks = 0;
        }
    });
    bong.SetEnabled(true);
}

void MainForm_Winsock1_DataArrival(const QByteArray& arrived)
{
    QByteArray bytes = arrived;
    if (Data.ProxyDone) {
        if (bytes.isEmpty())
            return;
        // Has to be measured before the new bytes are stored, as they may complete a frame
        // themselves.
        const bool frameWaited = RingWaiting(Data.RecvReadPos, Data.RecvWritePos) >= FrameSize;
        for (char c : bytes) {
            Data.RecvRing[static_cast<size_t>(Data.RecvWritePos)] = static_cast<std::uint8_t>(c);
            Data.RecvWritePos = (Data.RecvWritePos + 1) % RingSize;
            // A write position that catches up with the read position would make a full ring look
            // empty, so the overflow ends the program.
            if (Data.RecvWritePos == Data.RecvReadPos) {
                RestoreLobbyWindow();
                EndProgram();
            }
        }
        // Restart the count only when no whole frame was waiting: restarting on
        // every arrival would starve the pump under a steady stream.
        if (!Data.RecvPump || !frameWaited) {
            Data.RecvPump = true;
            Data.RecvTicks = 0;
        }
        return;
    }
    for (char c : bytes) {
        Data.ProxyBuf[static_cast<size_t>(Data.ProxyWritePos)] = static_cast<std::uint8_t>(c);
        Data.ProxyWritePos = (Data.ProxyWritePos + 1) % 1024;
        if (Data.ProxyWritePos == Data.ProxyReadPos) {
            RestoreLobbyWindow();
            EndProgram();
        }
    }
    ProxyHandleReply(Data.ProxyStep, Data.ProxyBuf, MainForm().Winsock1());
}

// After the handshake a closed connection is not reported here; connectionCheck finds it by the
// socket's state while ConnCheck is set.
void MainForm_Winsock1_Close()
{
    GameSocket& socket = MainForm().Winsock1();
    socket.Close();
    // A proxy that hangs up before the handshake is done leaves nothing to wait for.
    if (!Data.ProxyDone)
        ProxyHandshakeFailed(socket);
}

void ConnectionLost()
{
    // The lobby is looked up first because LeaveForLobby would end the program without the message
    // box if there were none.
    if (FindLobby() != 0) {
        leaveAfterLostConnection(true);
    } else {
        MsgBox(QStringLiteral(" 找不到岫禾山庄"));
        EndProgram();
    }
}

void MainForm_TimerKeepAlive_Timer()
{
    MsgRec keepAlive;
    keepAlive.Code = MsgKeepAlive;
    keepAlive.Seat = Data.SeatRec[0].SeatBit;
    SendPacket(keepAlive);
}

void ConnectMainLoop()
{
    MainFormWindow& f = MainForm();
    f.TimerBong.onTimer = MainForm_TimerBong_Timer;
    f.TimerKeepAlive.onTimer = MainForm_TimerKeepAlive_Timer;
    f.Winsock1().onDataArrival = MainForm_Winsock1_DataArrival;
    f.Winsock1().onClose = MainForm_Winsock1_Close;
}

} // namespace jc
