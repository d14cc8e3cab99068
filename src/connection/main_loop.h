#pragma once
// The 50 ms main loop with its sub-timers, the socket events that feed the
// receive ring, and the keep-alive.
#include <QByteArray>

namespace jc {

class GameSocket;

// One tick of TimerBong.
void MainForm_TimerBong_Timer();
// All bytes that arrived on the socket.
void MainForm_Winsock1_DataArrival(const QByteArray& bytes);
// The peer closed the socket.
void MainForm_Winsock1_Close();
// Every 5 s while TimerKeepAlive runs.
void MainForm_TimerKeepAlive_Timer();

// The connection to the server or the proxy is gone: the table is left and
// the lobby restored (the program ends when there is no lobby).
void ConnectionLost();

// Ticks a login reply may take after the login frame went out (20 s); a
// server that stays silent longer is taken for a lost connection.
constexpr int LoginWaitPeriod = 400;

// The login frame went out: the wait for its reply starts.
void StartLoginWait();

// Bytes waiting in a ring.
int RingWaiting(int readPos, int writePos);

// Connects the main window's timers and socket to the handlers above.
void ConnectMainLoop();

} // namespace jc
