// The real client behind a SOCKS5 proxy: a real proxy server on loopback, and
// the scripted server playing the proxy's part byte by byte.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

const QString kLoginScenario = QStringLiteral(R"(
ignore MsgKeepAlive
accept
expect MsgLogin zeros@0=3 u8@3=18 zeros@4=12 text@16:5="alice"latin1 zeros@21=11 \
    text@32:5="pw123"latin1 zeros@37=235
send MsgLogin v1=8 v3=1
hold
)");

// A loopback port that nothing listens on at the moment it is returned.
int FreePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

class Proxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    }

    // microsocks on a free loopback port, with credentials when given.
    int StartProxy(const QString& user = {}, const QString& password = {})
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/microsocks")))
            return 0;
        const int port = FreePort();
        QStringList args{QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port)};
        if (!user.isEmpty())
            args << QStringLiteral("-u") << user << QStringLiteral("-P") << password;
        proxy_ = std::make_unique<Peer>(QStringLiteral("/usr/bin/microsocks"), args, h.Environment());
        // Ready once it accepts a connection.
        const bool up = WaitUntil(
            [&] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
                return probe.waitForConnected(100);
            },
            5000);
        return up ? port : 0;
    }

    QString ProxyLine(const QString& host, int serverPort, int proxyPort, const QString& user = {},
                      const QString& password = {}) const
    {
        return QStringLiteral("alice$pw123$%1$%2$大厅一号桌$5$127.0.0.1$%3$%4$%5$")
            .arg(host)
            .arg(serverPort)
            .arg(proxyPort)
            .arg(user, password);
    }

    // The client is seated nowhere and answers the lobby's leave question
    // with "free".
    void ExpectAtTheLobbysDisposal(Peer& lobby)
    {
        EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) >= 2; }, 10000));
        lobby.Write(QStringLiteral("leave"));
        EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x400 0x0 0x0")));
        EXPECT_FALSE(lobby.HasLine(QStringLiteral("recv 0x466")));
    }

    void ExpectNoSecretInTheTrace(const QString& secret)
    {
        for (const QString& l : h.Trace())
            EXPECT_FALSE(l.contains(secret)) << l.toStdString();
    }

    void LogInThroughRealProxy(const QString& user, const QString& password);
    // The scripted proxy reads the greeting and then does what is given.
    void ScriptedProxyThen(const char* after);

    ClientHarness h;
    std::unique_ptr<Peer> proxy_;
};

// The exact login frame reaches the server through microsocks, and its reply
// logs the client in.
void Proxy::LogInThroughRealProxy(const QString& user, const QString& password)
{
    Peer& lobby = h.StartLobby();
    const int serverPort = h.StartServer(kLoginScenario);
    ASSERT_GT(serverPort, 0);
    const int proxyPort = StartProxy(user, password);
    ASSERT_GT(proxyPort, 0) << "microsocks (scripts/deps) must be installed";
    Peer& client = h.StartClient(ProxyLine(QStringLiteral("127.0.0.1"), serverPort, proxyPort, user, password));
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x303 0x0 0x0")));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": send MsgLogin v1=8 v3=1")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(client.Running());
    ExpectNoSecretInTheTrace(QStringLiteral("pw123"));
    if (!password.isEmpty())
        ExpectNoSecretInTheTrace(password);
}

TEST_F(Proxy, LogsInThroughARealProxyWithoutAuthentication) { LogInThroughRealProxy({}, {}); }

TEST_F(Proxy, LogsInThroughARealProxyWithAUserNameAndPassword)
{
    LogInThroughRealProxy(QStringLiteral("puser"), QStringLiteral("ppass9"));
}

TEST_F(Proxy, AHostNameReachesTheServerThroughTheProxy)
{
    Peer& lobby = h.StartLobby();
    const int serverPort = h.StartServer(kLoginScenario);
    const int proxyPort = StartProxy();
    ASSERT_GT(proxyPort, 0);
    h.StartClient(ProxyLine(QStringLiteral("localhost"), serverPort, proxyPort));
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x303 0x0 0x0")));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": send MsgLogin v1=8 v3=1")));
}

TEST_F(Proxy, AWrongPasswordIsRefusedAndTheLobbyKeepsTheClient)
{
    Peer& lobby = h.StartLobby();
    const int serverPort = h.StartServer(kLoginScenario);
    const int proxyPort = StartProxy(QStringLiteral("puser"), QStringLiteral("ppass9"));
    ASSERT_GT(proxyPort, 0);
    Peer& client = h.StartClient(
        ProxyLine(QStringLiteral("127.0.0.1"), serverPort, proxyPort, QStringLiteral("puser"), QStringLiteral("wrong7")));
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("\t代理服务器用户验证失败！")));
    ExpectAtTheLobbysDisposal(lobby);
    EXPECT_TRUE(client.Running());
    ExpectNoSecretInTheTrace(QStringLiteral("wrong7"));
}

TEST_F(Proxy, AConnectToAClosedPortIsRefused)
{
    Peer& lobby = h.StartLobby();
    const int proxyPort = StartProxy();
    ASSERT_GT(proxyPort, 0);
    h.StartClient(ProxyLine(QStringLiteral("127.0.0.1"), FreePort(), proxyPort));
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("\t通过代理连接主站失败！")));
    ExpectAtTheLobbysDisposal(lobby);
}

TEST_F(Proxy, AProxyThatCannotBeReachedHandsTheClientBack)
{
    Peer& lobby = h.StartLobby();
    Peer& client = h.StartClient(ProxyLine(QStringLiteral("127.0.0.1"), 9000, 1));
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("\t通过代理连接主站失败！")));
    ExpectAtTheLobbysDisposal(lobby);
    EXPECT_TRUE(client.Running());
}

// The scripted server plays the proxy: its replies come a byte at a time, and
// the CONNECT reply comes in one write with the login reply behind it.
TEST_F(Proxy, AScriptedProxyByteByByte)
{
    Peer& lobby = h.StartLobby();
    const int port = h.StartServer(QStringLiteral(R"(
ignore MsgKeepAlive
accept
expect-bytes 05 02 00 02
split 1
raw 05 02
expect-bytes 01 02 75 31 03 70 77 31
split 1
raw 01 00
expect-bytes 05 01 00 01 7f 00 00 01 00 09
split 3
join {
  raw 05 00 00 01 7f 00 00 01 00 09
  send MsgLogin v1=8 v3=1
}
expect MsgLogin zeros@0=3 u8@3=18 zeros@4=12 text@16:5="alice"latin1
hold
)"));
    ASSERT_GT(port, 0);
    h.StartClient(QStringLiteral("alice$pw123$127.0.0.1$9$大厅一号桌$5$127.0.0.1$%1$u1$pw1$").arg(port));
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x303 0x0 0x0")));
    // The login reply that came with the CONNECT reply was read as a frame:
    // the client is online (the login reply posts 0x303 a second time).
    EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x303 0x0 0x0")) >= 2; }, 10000));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral("recv MsgLogin")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
}

void Proxy::ScriptedProxyThen(const char* after)
{
    Peer& lobby = h.StartLobby();
    const int port = h.StartServer(QStringLiteral("accept\nexpect-bytes 05 02 00 02\n%1\n").arg(QLatin1String(after)));
    ASSERT_GT(port, 0);
    Peer& client = h.StartClient(ProxyLine(QStringLiteral("127.0.0.1"), 9, port));
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("\t通过代理连接主站失败！")));
    ExpectAtTheLobbysDisposal(lobby);
    EXPECT_TRUE(client.Running());
}

TEST_F(Proxy, AProxyThatHangsUpAfterTheGreeting) { ScriptedProxyThen("close"); }

TEST_F(Proxy, AProxyThatNeverAnswers) { ScriptedProxyThen("hold"); }

} // namespace
} // namespace jc::systemtest
