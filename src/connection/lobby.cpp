/*
 * Answers the lobby's window messages and takes the client into or out of a table. MainWndProc
 * checks that a known message came from the lobby window, then replies by posting a status back,
 * leaves the table or starts a new connection. Leaving runs in a fixed order: the leave frame goes
 * out while the socket is still connected, then LeaveTable closes the socket and empties seats,
 * boards and rings. The functions share their state through Data, so the flags set here steer the
 * main loop and the proxy handshake as well.
 */
#include "connection/lobby.h"

#include "connection/frames.h"
#include "connection/main_loop.h"
#include "connection/profile.h"
#include "connection/proxy.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "play/boards.h"
#include "play/paopai_form.h"
#include "shell/buttons.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

WindowProc PrevWndProc;

namespace {

// Only the lobby itself may make the client leave or enter its table.
bool fromLobby(WindowId lobby) { return lobby != 0 && TheLobbyLink().CurrentSender() == lobby; }

// Clears flags and counters only; the timers themselves keep running, so LeaveTable and
// SendLeaveMessage switch TimerBong and TimerKeepAlive off separately.
void stopSubTimers()
{
    Data.SendPump = false;
    Data.RecvPump = false;
    Data.LoginPending = false;
    Data.LoginWait = false;
    Data.BlinkPump = false;
    Data.ConnCheck = false;
    Data.ConnTicks = 0;
    Data.ReplyWait = false;
    Data.ContinueWait = false;
    Data.BubbleShown = false;
}

// The leave frame must go first: LeaveTable closes the socket and sets SeatBit to 0, and the frame
// needs both.
void leaveIfConnected()
{
    if (MainForm().Winsock1().State() == GameSocket::Connected) {
        Data.ConnCheck = false;
        Data.ConnTicks = 0;
        SendLeaveMessage();
    }
    LeaveTable();
}

void enterAgain()
{
    // With ProxyDone true no handshake counts as live, which is right for a direct connection;
    // ProxyConnect sets it back to false for kind 5.
    Data.ProxyDone = true;
    Data.LoginInProgress = true;
    // A new connection is a new login: its reply is taken as the first one,
    // and the old connection's login wait has nothing left to wait for.
    Data.HandBegun = 0;
    Data.LoginWait = false;
    MainFormWindow& f = MainForm();
    GameSocket& socket = f.Winsock1();
    if (Data.ProxyKind == 0) {
        socket.SetRemoteHost(Data.ServerHost);
        socket.SetRemotePort(Data.ServerPort);
        // A socket still open from an earlier entry is closed before it connects again.
        if (socket.State() != GameSocket::Closed)
            socket.Close();
        socket.Connect();
        f.TimerBong.SetEnabled(true);
        Data.LoginPending = true;
        Data.LoginTicks = 0;
    } else if (Data.ProxyKind == 5) {
        // The direct login wait stays off here, because the proxy code sends the login frame
        // itself once CONNECT has succeeded.
        Data.LoginPending = false;
        ProxyConnect(socket);
    }
    Data.AnNiuLocked[2] = false;
    ReleaseHandButtons();
    LoadResourcePicture(f.AnNiu(2), ButtonPics[4]);
    f.Time_Img->SetVisible(false);
    f.Number->SetVisible(false);
}

} // namespace

// Searches anew on each call, so a lobby window that has closed or reopened since the last call is
// noticed.
WindowId FindLobby()
{
    Data.LobbyWnd = TheLobbyLink().FindLobbyWindow();
    return Data.LobbyWnd;
}

void RestoreLobbyWindow()
{
    const WindowId lobby = FindLobby();
    if (lobby == 0)
        EndProgram();
    TheLobbyLink().SendSysCommand(lobby, SC_RESTORE);
}

void MinimizeLobbyWindow()
{
    const WindowId lobby = FindLobby();
    if (lobby == 0)
        EndProgram();
    TheLobbyLink().SendSysCommand(lobby, SC_MINIMIZE);
}

void PostToLobby(int message)
{
    const WindowId lobby = FindLobby();
    if (lobby != 0)
        TheLobbyLink().PostMessage(lobby, message, 0, 0);
}

// A lobby message from another sender is swallowed with 0 and not handed on; codes not listed here
// go to PrevWndProc.
long MainWndProc(WindowId window, int message, long wParam, long lParam)
{
    switch (message) {
    case LobbyAskBusy: {
        const WindowId lobby = FindLobby();
        if (fromLobby(lobby))
            TheLobbyLink().PostMessage(lobby, Data.InGame ? ClientBusy : ClientFree, 0, 0);
        return 0;
    }
    case LobbyAskLeave: {
        const WindowId lobby = FindLobby();
        if (!fromLobby(lobby))
            return 0;
        // Tested before InGame, so a login under way is reported as connecting whatever InGame
        // says. In both cases the table is kept.
        if (Data.LoginInProgress) {
            TheLobbyLink().PostMessage(lobby, ClientConnecting, 0, 0);
        } else if (Data.InGame) {
            TheLobbyLink().PostMessage(lobby, ClientBusy, 0, 0);
        } else {
            leaveIfConnected();
            PostToLobby(ClientFree);
        }
        return 0;
    }
    // Unlike LobbyAskLeave, this leaves even during a login or a game.
    case LobbyOrderLeave:
        if (!fromLobby(FindLobby()))
            return 0;
        leaveIfConnected();
        PostToLobby(ClientFree);
        return 0;
    case LobbyAskEnter:
        if (!fromLobby(FindLobby()))
            return 0;
        enterAgain();
        return 0;
    default:
        return PrevWndProc ? PrevWndProc(window, message, wParam, lParam) : 0;
    }
}

void LeaveTable()
{
    MainFormWindow& f = MainForm();
    Data.InGame = false;
    Data.AnNiuLocked[2] = true;
    stopSubTimers();
    f.TimerBong.SetEnabled(false);
    f.TimerKeepAlive.SetEnabled(false);
    f.Sysmsg(0).Clear();
    f.Sysmsg(1).Clear();

    GameSocket& socket = f.Winsock1();
    // Closed before the rings are emptied further down, so bytes of the old connection are not
    // left for the next one to read.
    socket.Close();
    Data.LoginInProgress = false;
    WaitUntil([&socket] { return socket.State() != GameSocket::Connected; });

    for (int p = 0; p < 4; ++p) {
        f.Tou(p).ClearPicture();
        f.Nid(p).SetCaption(QString());
        f.Cash(p).SetCaption(QString());
        f.Level(p).SetCaption(QString());
        Data.SeatRec[p].Account.clear();
        Data.SeatRec[p].SeatBit = 0;
        ClearPlayerRecord(Data.Player[p]);
    }
    ScoreForm& score = Score();
    HeroForm& hero = Hero();
    hero.Num->Clear();
    for (int p = 0; p < 4; ++p) {
        hero.Tou(p).ClearPicture();
        score.Tou(p).ClearPicture();
        hero.ID(p).SetCaption(QString());
        score.ID(p).SetCaption(QString());
        hero.Grade(p).Clear();
        // State holds two entries for each position, p and p + 4, so this loop clears 0 to 7.
        score.State(p).Clear();
        score.State(p + 4).Clear();
        f.OK(p).SetVisible(false);
    }
    hero.Hide();
    score.Hide();
    ClosePaopai();
    for (int i = 0; i < 3; ++i)
        f.Speak(i).SetVisible(false);
    f.Words->SetVisible(false);
    Talk().Text1->Clear();

    Data.RecvReadPos = Data.RecvWritePos = 0;
    Data.SendReadPos = Data.SendWritePos = 0;
    Data.SeatedCount = 0;
    Data.InGame = false;
    Data.TablePrepared = false;
    f.Label_paopai->SetCaption(QString());
    f.Minimize();
}

void LeaveForLobby()
{
    MainForm().Minimize();
    RestoreLobbyWindow();
    Data.TablePrepared = false;
    LeaveTable();
    ResetRound();
    ResetTable();
}

void SendLeaveMessage()
{
    MainFormWindow& f = MainForm();
    stopSubTimers();
    f.TimerBong.SetEnabled(false);
    f.TimerKeepAlive.SetEnabled(false);
    // The frame starts as all zeros; only the message code and the own seat bit are filled in. It
    // bypasses the send ring, whose pump was just stopped.
    MsgFrame frame{};
    frame[3] = MsgPlayerStatus;
    frame[6] = Data.SeatRec[0].SeatBit;
    f.Winsock1().SendData(FrameBytes(frame));
    // Leaves a moment between the send and the Close that follows in LeaveTable.
    SleepSeconds(0.2f);
}

} // namespace jc
