#pragma once
// The game socket: one TCP connection with the state numbers the client reads
// (0 closed, 6 connecting, 7 connected, 8 closing, 9 error), bytes out, and
// events for arrived bytes and for the peer closing.
#include <QByteArray>
#include <QString>
#include <functional>

namespace jc {

// TCP keep-alive of every connection the socket makes (to the game server, or
// to the SOCKS5 proxy): a peer that vanishes without a close, a dead host or a
// dropped network, ends the connection after LimitSeconds() of silence, and the
// socket then closes as if the peer had.
struct KeepAliveTimes {
    int idleSeconds;      // silence before the first probe
    int intervalSeconds;  // between probes
    int probes;           // unanswered probes that end the connection
    constexpr int LimitSeconds() const { return idleSeconds + intervalSeconds * probes; }
};
inline constexpr KeepAliveTimes GameSocketKeepAlive{30, 10, 3};

class GameSocket {
public:
    enum StateNumber { Closed = 0, Connecting = 6, Connected = 7, Closing = 8, Error = 9 };

    virtual ~GameSocket() = default;
    virtual void SetRemoteHost(const QString& host) = 0;
    virtual void SetRemotePort(int port) = 0;
    virtual QString RemoteHost() const = 0;
    virtual int RemotePort() const = 0;
    virtual void Connect() = 0;
    virtual int State() const = 0;
    // Writes the bytes at once (they are not held back until the next event).
    virtual void SendData(const QByteArray& bytes) = 0;
    virtual void Close() = 0;

    // All bytes that have arrived, read in one piece.
    std::function<void(const QByteArray& bytes)> onDataArrival;
    // The peer closed the connection.
    std::function<void()> onClose;
};

// The socket on QTcpSocket.
GameSocket* NewTcpGameSocket();

} // namespace jc
