#include <QTcpSocket>

#include "platform/game_socket.h"

namespace jc {

namespace {

class TcpGameSocket : public GameSocket {
public:
    TcpGameSocket()
    {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
            const QByteArray bytes = socket_.readAll();
            if (!bytes.isEmpty() && onDataArrival)
                onDataArrival(bytes);
        });
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError e) {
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
