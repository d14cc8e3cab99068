#pragma once
// The lobby link: restoring and minimising the lobby window, posting it
// status messages, answering its window messages, and leaving the table.
#include <new>

#include "platform/lobby_link.h"
#include "platform/runtime_error.h"

namespace jc {

// Window messages between the lobby and the client.
enum LobbyMessage : int {
    LobbyAskBusy = 0x465,
    LobbyAskLeave = 0x303,
    LobbyOrderLeave = 0x400,
    LobbyAskEnter = 0x16,
    ClientBusy = 0x465,
    ClientConnecting = 0x466,
    ClientFree = 0x400,
    ClientOnline = 0x303,
    ClientLoginNotice = 0x16,
    ClientHandDealt = 0x467,
};

// Looks the lobby window up by its title and keeps it in Data.LobbyWnd; 0
// when there is none.
WindowId FindLobby();
// Restores the lobby window; ends the program when there is none.
void RestoreLobbyWindow();
// Minimises the lobby window; ends the program when there is none.
void MinimizeLobbyWindow();
// Posts a message to the lobby window, if there is one.
void PostToLobby(int message);
// The main window's window procedure.
long MainWndProc(WindowId window, int message, long wParam, long lParam);
// Back to the state of not being at a table; does not end the program.
void LeaveTable();
// The table is over for this client: the main window is minimised, the lobby
// restored, the table left and reset. The program goes on.
void LeaveForLobby();
// Tells the server that the own seat leaves, straight on the socket.
void SendLeaveMessage();

// Runs work; a run-time error in it takes the program's error path: the
// lobby window is restored and the program ends.
template <class F>
void WithErrorExit(F&& work)
{
    try {
        work();
    } catch (const RuntimeError&) {
        RestoreLobbyWindow();
        EndProgram();
    } catch (const std::bad_alloc&) {
        RestoreLobbyWindow();
        EndProgram();
    }
}

// The previous window procedure, kept by start-up.
extern WindowProc PrevWndProc;

} // namespace jc
