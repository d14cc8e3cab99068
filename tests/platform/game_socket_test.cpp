// The game socket against a real server on the loopback interface. Waiting
// for the network is the behaviour under test, so these waits are real, each
// bounded by a deadline.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/game_socket.h"

namespace jc {
namespace {

// Runs events until done() holds or five seconds have passed.
bool runUntil(const std::function<bool()>& done)
{
    QTimer wake;  // keeps the blocking event wait short
    wake.start(10);
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class GameSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        socket.reset(NewTcpGameSocket());
        socket->SetRemoteHost(QStringLiteral("127.0.0.1"));
        socket->SetRemotePort(server.serverPort());
        socket->onDataArrival = [this](const QByteArray& b) { arrived += b; };
        socket->onClose = [this] { ++closes; };
    }

    // Connects and returns the server's end of the connection.
    QTcpSocket* connectToServer()
    {
        socket->Connect();
        if (!runUntil([this] { return server.hasPendingConnections() &&
                                      socket->State() == GameSocket::Connected; }))
            return nullptr;
        QTcpSocket* peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { atServer += peer->readAll(); });
        return peer;
    }

    QTcpServer server;
    QByteArray arrived, atServer;
    int closes = 0;
    std::unique_ptr<GameSocket> socket;  // goes first, before what its events touch
};

TEST_F(GameSocketTest, StateNumbersThroughConnectAndClose)
{
    EXPECT_EQ(socket->State(), GameSocket::Closed);
    EXPECT_EQ(socket->RemoteHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(socket->RemotePort(), server.serverPort());
    socket->Connect();
    EXPECT_EQ(socket->State(), GameSocket::Connecting);
    socket->Close();  // given up while connecting
    EXPECT_EQ(socket->State(), GameSocket::Closed);

    socket->Connect();
    EXPECT_EQ(socket->State(), GameSocket::Connecting);
    ASSERT_TRUE(runUntil([this] { return socket->State() == GameSocket::Connected; }));
    socket->Close();
    EXPECT_EQ(socket->State(), GameSocket::Closed);
    EXPECT_EQ(closes, 0);  // our own close raises no close event
}

TEST_F(GameSocketTest, RefusedConnectionIsStateNine)
{
    const quint16 port = server.serverPort();
    server.close();
    socket->SetRemotePort(port);
    socket->Connect();
    ASSERT_TRUE(runUntil([this] { return socket->State() == GameSocket::Error; }));
    EXPECT_EQ(closes, 0);
    socket->Close();
    EXPECT_EQ(socket->State(), GameSocket::Closed);
}

TEST_F(GameSocketTest, BytesTravelExactlyBothWays)
{
    QTcpSocket* peer = connectToServer();
    ASSERT_TRUE(peer);
    QByteArray frame(272, '\0');
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<char>(i * 7);
    socket->SendData(frame);
    socket->SendData(frame.left(16));
    ASSERT_TRUE(runUntil([this] { return atServer.size() >= 288; }));
    EXPECT_EQ(atServer, frame + frame.left(16));

    QByteArray reply = frame;
    reply[3] = 19;
    peer->write(reply);
    peer->write(reply);
    ASSERT_TRUE(runUntil([this] { return arrived.size() >= 544; }));
    EXPECT_EQ(arrived, reply + reply);
}

TEST_F(GameSocketTest, FrameSentJustBeforeCloseStillArrives)
{
    QTcpSocket* peer = connectToServer();
    ASSERT_TRUE(peer);
    bool serverSawClose = false;
    QObject::connect(peer, &QTcpSocket::disconnected, [&serverSawClose] { serverSawClose = true; });
    const QByteArray leave(272, '\x10');
    socket->SendData(leave);
    socket->Close();
    EXPECT_EQ(socket->State(), GameSocket::Closed);
    ASSERT_TRUE(runUntil([&] { return serverSawClose; }));
    EXPECT_EQ(atServer, leave);
    EXPECT_EQ(closes, 0);

    // Nothing goes out on a closed socket.
    socket->SendData(leave);
    EXPECT_EQ(socket->State(), GameSocket::Closed);
}

TEST_F(GameSocketTest, PeerClosingRaisesTheCloseEventOnce)
{
    QTcpSocket* peer = connectToServer();
    ASSERT_TRUE(peer);
    peer->write("last");
    peer->disconnectFromHost();
    ASSERT_TRUE(runUntil([this] { return closes > 0; }));
    EXPECT_EQ(arrived, QByteArray("last"));
    EXPECT_NE(socket->State(), GameSocket::Connected);
    EXPECT_NE(socket->State(), GameSocket::Error);
    socket->Close();
    EXPECT_EQ(socket->State(), GameSocket::Closed);
    EXPECT_EQ(closes, 1);
}

TEST_F(GameSocketTest, ReconnectAfterCloseWorks)
{
    ASSERT_TRUE(connectToServer());
    socket->Close();
    QTcpSocket* second = connectToServer();
    ASSERT_TRUE(second);
    socket->SendData("again");
    ASSERT_TRUE(runUntil([this] { return atServer.size() >= 5; }));
    EXPECT_EQ(atServer, QByteArray("again"));
    second->disconnectFromHost();
    ASSERT_TRUE(runUntil([this] { return closes > 0; }));
    EXPECT_EQ(closes, 1);
}

TEST_F(GameSocketTest, DestroyingAConnectedSocketRaisesNoCloseEvent)
{
    ASSERT_TRUE(connectToServer());
    socket.reset();
    EXPECT_EQ(closes, 0);
}

} // namespace
} // namespace jc
