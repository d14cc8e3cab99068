// The game socket against a real server on the loopback interface. Waiting
// for the network is the behaviour under test, so these waits are real, each
// bounded by a deadline.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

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
    // The condition is tested before the deadline and before any event runs, so one that already
    // holds returns true at once.
    while (!done()) {
        if (t.elapsed() > 5000)
            return false;
        // This call sleeps until an event comes. On a silent connection only the 10 ms timer wakes
        // it, and without that the deadline above would never be tested.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The descriptor of this process's connection to 127.0.0.1:port, or -1.
int descriptorConnectedTo(quint16 port)
{
    // Each entry is a link named after an open descriptor. Links of sockets lead to no real file,
    // and QDir lists such links only with the System filter.
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    for (const QString& name : fds) {
        const int fd = name.toInt();
        sockaddr_in peer{};
        // getpeername overwrites the length, so it is set afresh for each descriptor.
        socklen_t len = sizeof peer;
        // The call fails for files, pipes and listening sockets, which drops them. The server's
        // accepted end also lives in this process, but its peer port is the client's, so only the
        // connecting end matches.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0 && peer.sin_family == AF_INET &&
            peer.sin_addr.s_addr == htonl(INADDR_LOOPBACK) && ntohs(peer.sin_port) == port)
            return fd;
    }
    return -1;
}

// The keep-alive options the kernel holds for the descriptor.
void expectKeepAlive(int fd)
{
    // A failed ASSERT leaves only this helper, not the test that called it. Here it keeps -1 from
    // reaching getsockopt.
    ASSERT_GE(fd, 0) << "no connection found";
    const KeepAliveTimes& k = GameSocketKeepAlive;
    struct Option {
        const char* name;
        int level, option, expected;
    };
    // The idle time and interval are in seconds and the probes are a count, but TCP_USER_TIMEOUT
    // is in milliseconds, hence the factor of 1000.
    const Option options[] = {
        {"SO_KEEPALIVE", SOL_SOCKET, SO_KEEPALIVE, 1},
        {"TCP_KEEPIDLE", IPPROTO_TCP, TCP_KEEPIDLE, k.idleSeconds},
        {"TCP_KEEPINTVL", IPPROTO_TCP, TCP_KEEPINTVL, k.intervalSeconds},
        {"TCP_KEEPCNT", IPPROTO_TCP, TCP_KEEPCNT, k.probes},
        {"TCP_USER_TIMEOUT", IPPROTO_TCP, TCP_USER_TIMEOUT, k.LimitSeconds() * 1000},
    };
    for (const Option& o : options) {
        int value = -1;
        socklen_t len = sizeof value;
        ASSERT_EQ(getsockopt(fd, o.level, o.option, &value, &len), 0) << o.name;
        EXPECT_EQ(value, o.expected) << o.name;
    }
}

// Gives each test its own listening server and a game socket aimed at it but not yet connected.
// Handlers only append bytes or count closes, and the tests run events until those totals reach
// what they expect.
class GameSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, which the socket then reads from the server.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        socket.reset(NewTcpGameSocket());
        socket->SetRemoteHost(QStringLiteral("127.0.0.1"));
        socket->SetRemotePort(server.serverPort());
        // TCP keeps no message borders, so a frame may arrive in several pieces or joined to the
        // next; the pieces are appended.
        socket->onDataArrival = [this](const QByteArray& b) { arrived += b; };
        socket->onClose = [this] { ++closes; };
    }

    // Connects and returns the server's end of the connection.
    QTcpSocket* connectToServer()
    {
        socket->Connect();
        // The two ends become ready in separate events and in no fixed order, so both are awaited.
        // After a timeout the result is null, which callers must check.
        if (!runUntil([this] { return server.hasPendingConnections() &&
                                      socket->State() == GameSocket::Connected; }))
            return nullptr;
        // The returned socket is a child of the server and is deleted with it, so callers do not
        // delete it.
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
    // Connect returns before the connection is made; no event has run yet, so the state is still
    // Connecting.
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
    // The port is read before the server closes, since a server that is not listening reports 0.
    // Nothing listens there afterwards, so the connection is refused.
    const quint16 port = server.serverPort();
    server.close();
    socket->SetRemotePort(port);
    socket->Connect();
    ASSERT_TRUE(runUntil([this] { return socket->State() == GameSocket::Error; }));
    EXPECT_EQ(closes, 0);
    // Close also leads out of the error state.
    socket->Close();
    EXPECT_EQ(socket->State(), GameSocket::Closed);
}

TEST_F(GameSocketTest, BytesTravelExactlyBothWays)
{
    QTcpSocket* peer = connectToServer();
    ASSERT_TRUE(peer);
    // Since 7 and 256 share no factor, the first 256 bytes take every value once, and then the
    // pattern starts again. Stopping at a zero byte or converting the data as text would show up
    // in the comparison.
    QByteArray frame(272, '\0');
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<char>(i * 7);
    socket->SendData(frame);
    socket->SendData(frame.left(16));
    ASSERT_TRUE(runUntil([this] { return atServer.size() >= 288; }));
    EXPECT_EQ(atServer, frame + frame.left(16));

    QByteArray reply = frame;
    // This byte was 3 * 7 = 21, so the reply differs from the frame sent and an echo of it would
    // not pass.
    reply[3] = 19;
    peer->write(reply);
    peer->write(reply);
    // Two replies of 272 bytes make 544.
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
    // No event runs between sending and closing, so the frame may still be buffered. Close must
    // let it go out even though the state reads Closed at once.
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
    // disconnectFromHost sends what is still waiting before it closes, so the bytes written just
    // above come before the end of the connection.
    peer->disconnectFromHost();
    ASSERT_TRUE(runUntil([this] { return closes > 0; }));
    EXPECT_EQ(arrived, QByteArray("last"));
    // Only Connected and Error are ruled out here; the exact state before the socket's own Close
    // is left open.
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
    // The first connection was ended by the socket's own Close, which raises no event, so this one
    // comes from the server's disconnect.
    EXPECT_EQ(closes, 1);
}

// Short enough that a vanished peer is noticed well within a minute and a
// half, long enough that a slow but live network is not cut.
static_assert(GameSocketKeepAlive.LimitSeconds() >= 30 && GameSocketKeepAlive.LimitSeconds() <= 90);

TEST_F(GameSocketTest, KeepAliveIsOnForEveryConnection)
{
    ASSERT_TRUE(connectToServer());
    expectKeepAlive(descriptorConnectedTo(server.serverPort()));
    // A new connection is a new descriptor.
    socket->Close();
    // Finding nothing here proves that the old descriptor is gone, so the next search can only
    // find the new connection.
    EXPECT_EQ(descriptorConnectedTo(server.serverPort()), -1);
    ASSERT_TRUE(connectToServer());
    expectKeepAlive(descriptorConnectedTo(server.serverPort()));
}

// Through a SOCKS5 proxy the socket's own connection is the one to the proxy.
TEST_F(GameSocketTest, KeepAliveIsOnTheConnectionToAProxy)
{
    const QString microsocks = QStringLiteral("/usr/bin/microsocks");
    ASSERT_TRUE(QFileInfo::exists(microsocks)) << "microsocks (scripts/deps) must be installed";
    quint16 proxyPort = 0;
    {
        // This server exists only to obtain a free port. It closes at the end of the block so that
        // the proxy can listen there.
        QTcpServer free;
        ASSERT_TRUE(free.listen(QHostAddress::LocalHost, 0));
        proxyPort = free.serverPort();
    }
    QProcess proxy;
    proxy.start(microsocks, {QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                             QString::number(proxyPort)});
    ASSERT_TRUE(proxy.waitForStarted(5000));
    // A failed ASSERT returns from the test early, and this destructor still ends the proxy then.
    // Being declared after the process object, it runs before that one is destroyed.
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.terminate();
            p.waitForFinished(3000);
        }
    } stop{proxy};
    // A started process may not be listening yet, so connections are tried until one is accepted.
    ASSERT_TRUE(runUntil([proxyPort] {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, proxyPort);
        return probe.waitForConnected(100);
    }));

    // The game socket knows nothing of the proxy: the test sends the SOCKS5 messages as ordinary
    // data, and the answers land in arrived.
    socket->SetRemotePort(proxyPort);
    socket->Connect();
    ASSERT_TRUE(runUntil([this] { return socket->State() == GameSocket::Connected; }));
    // This offers version 5 with one method, no authentication. The length is given because the
    // message contains a zero byte.
    socket->SendData(QByteArray("\x05\x01\x00", 3));
    ASSERT_TRUE(runUntil([this] { return arrived.size() >= 2; }));
    EXPECT_EQ(arrived, QByteArray("\x05\x00", 2));
    // Asks for a connection to the IPv4 address 127.0.0.1. The port follows with its high byte
    // first: 50000, which is 0xC350, would go out as C3 and then 50.
    QByteArray connect("\x05\x01\x00\x01\x7f\x00\x00\x01", 8);
    connect.append(static_cast<char>(server.serverPort() >> 8));
    connect.append(static_cast<char>(server.serverPort() & 0xFF));
    socket->SendData(connect);
    // The 2 bytes of the first answer and the 10 of this one make 12.
    ASSERT_TRUE(runUntil([this] { return arrived.size() >= 12 && server.hasPendingConnections(); }));
    // The second answer starts at offset 2 with the version, and the 0 after it means success.
    EXPECT_EQ(arrived.mid(2, 2), QByteArray("\x05\x00", 2));

    // The game's bytes reach the server through the proxy.
    QTcpSocket* peer = server.nextPendingConnection();
    QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { atServer += peer->readAll(); });
    socket->SendData("frame");
    ASSERT_TRUE(runUntil([this] { return atServer.size() >= 5; }));
    EXPECT_EQ(atServer, QByteArray("frame"));

    // The search uses the proxy's port, because the connection to the server's port belongs to the
    // proxy process. The probe sockets are already gone, so only the game socket can match.
    expectKeepAlive(descriptorConnectedTo(proxyPort));
}

TEST_F(GameSocketTest, DestroyingAConnectedSocketRaisesNoCloseEvent)
{
    ASSERT_TRUE(connectToServer());
    // Destroying the socket here rather than with the fixture allows the count to be read
    // afterwards.
    socket.reset();
    EXPECT_EQ(closes, 0);
}

} // namespace
} // namespace jc
