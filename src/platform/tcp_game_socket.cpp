#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "platform/diagnostics.h"
#include "platform/game_socket.h"

namespace jc {

namespace {

// A connection without them still plays, so a refused option is let be.
void turnOnKeepAlive(qintptr descriptor)
{
    const int fd = static_cast<int>(descriptor);
    const KeepAliveTimes& k = GameSocketKeepAlive;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &k.idleSeconds, sizeof k.idleSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &k.intervalSeconds, sizeof k.intervalSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &k.probes, sizeof k.probes);
    // Unacknowledged data (a chat line, the ready after a settlement) holds the probes back; this ends it in the same time.
    const unsigned userTimeoutMs = static_cast<unsigned>(k.LimitSeconds()) * 1000u;
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
}

class TcpGameSocket : public GameSocket {
public:
    TcpGameSocket()
    {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
            const QByteArray bytes = socket_.readAll();
            if (!bytes.isEmpty() && onDataArrival)
                onDataArrival(bytes);
        });
        QObject::connect(&socket_, &QTcpSocket::connected, [this] { turnOnKeepAlive(socket_.socketDescriptor()); });
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
            Diagnose(QStringLiteral("socket"),
                     QStringLiteral("error %1 %2").arg(static_cast<int>(e)).arg(socket_.errorString()));
            // The peer closing is a close, not an error.
            if (e != QAbstractSocket::RemoteHostClosedError)
                failed_ = true;
        });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
            if (!userClosed_ && onClose)
                onClose();
        });
    }

    ~TcpGameSocket() override
    {
        // QTcpSocket's destructor aborts a live connection and signals it;
        // the handlers and members it would reach are going away.
        QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
    }

    void SetRemoteHost(const QString& host) override { host_ = host; }
    void SetRemotePort(int port) override { port_ = port; }
    QString RemoteHost() const override { return host_; }
    int RemotePort() const override { return port_; }

    void Connect() override
    {
        failed_ = false;
        userClosed_ = true;
        socket_.abort();
        userClosed_ = false;
        socket_.connectToHost(host_, static_cast<quint16>(port_));
    }

    int State() const override
    {
        if (failed_)
            return Error;
        switch (socket_.state()) {
        case QAbstractSocket::UnconnectedState: return Closed;
        case QAbstractSocket::HostLookupState: return 4;
        case QAbstractSocket::ConnectingState: return Connecting;
        case QAbstractSocket::ConnectedState: return Connected;
        case QAbstractSocket::ClosingState: return Closing;
        default: return Error;
        }
    }

    void SendData(const QByteArray& bytes) override
    {
        if (socket_.state() != QAbstractSocket::ConnectedState)
            return;
        socket_.write(bytes);
        socket_.flush();
    }

    void Close() override
    {
        userClosed_ = true;
        failed_ = false;
        if (socket_.state() == QAbstractSocket::ConnectedState) {
            // A graceful close, so that a frame just written still reaches
            // the server.
            socket_.flush();
            socket_.disconnectFromHost();
        }
        if (socket_.state() != QAbstractSocket::UnconnectedState &&
            socket_.state() != QAbstractSocket::ClosingState)
            socket_.abort();
    }

private:
    QTcpSocket socket_;
    bool userClosed_ = false;  // our own Close: no close event follows
    QString host_;
    int port_ = 0;
    bool failed_ = false;
};

} // namespace

GameSocket* NewTcpGameSocket() { return new TcpGameSocket; }

} // namespace jc
