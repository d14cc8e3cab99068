// The real client behind a SOCKS5 proxy: a real proxy server on loopback, and
// the scripted server playing the proxy's part byte by byte.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <cmath>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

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
    void ExpectAtTheLobbysDisposal(Peer& lobby, int timeoutMs)
    {
        EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) >= 2; }, timeoutMs));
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

    ClientHarness h;
    std::unique_ptr<Peer> proxy_;
};

// The exact login frame reaches the server through microsocks, and its reply
// logs the client in.
void Proxy::LogInThroughRealProxy(const QString& user, const QString& password)
{
    Peer& lobby = h.StartLobby();
    const int serverPort = h.StartServer(ExactLoginScenario());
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
    const int serverPort = h.StartServer(ExactLoginScenario());
    const int proxyPort = StartProxy();
    ASSERT_GT(proxyPort, 0);
    h.StartClient(ProxyLine(QStringLiteral("localhost"), serverPort, proxyPort));
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x303 0x0 0x0")));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": send MsgLogin v1=8 v3=1")));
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

enum class Fault { WrongPassword, RefusedConnect, HangsUpAfterGreeting, Silent, Unreachable };

const char* FaultName(Fault f)
{
    switch (f) {
    case Fault::WrongPassword: return "WrongPassword";
    case Fault::RefusedConnect: return "RefusedConnect";
    case Fault::HangsUpAfterGreeting: return "HangsUpAfterGreeting";
    case Fault::Silent: return "Silent";
    case Fault::Unreachable: return "Unreachable";
    }
    return "";
}

void PrintTo(Fault f, std::ostream* os) { *os << FaultName(f); }

// Each failure of the handshake, with its box answered at once or left open
// for 10 s: one box with the failure's own text, the socket closed, the lobby
// restored once and the client at the lobby's disposal.
class ProxyFailure : public Proxy, public ::testing::WithParamInterface<std::tuple<Fault, int>> {
protected:
    int Boxes() const { return h.Trace().filter(QStringLiteral("msgbox\t")).size(); }
    int LobbyRestores() { return h.Lobby().CountLines(QStringLiteral("recv 0x112 0xF120")); }
};

TEST_P(ProxyFailure, GivesOneBoxAndOneReturnToTheLobby)
{
    const auto [fault, boxOpenMs] = GetParam();
    Peer& lobby = h.StartLobby();
    h.SetBoxOpenTime(boxOpenMs);
    QString line;
    const char* text = "通过代理连接主站失败！";
    switch (fault) {
    case Fault::WrongPassword: {
        const int serverPort = h.StartServer(ExactLoginScenario());
        const int proxyPort = StartProxy(QStringLiteral("puser"), QStringLiteral("ppass9"));
        ASSERT_GT(proxyPort, 0) << "microsocks (scripts/deps) must be installed";
        line = ProxyLine(QStringLiteral("127.0.0.1"), serverPort, proxyPort, QStringLiteral("puser"),
                         QStringLiteral("wrong7"));
        text = "代理服务器用户验证失败！";
        break;
    }
    case Fault::RefusedConnect: {
        const int proxyPort = StartProxy();
        ASSERT_GT(proxyPort, 0) << "microsocks (scripts/deps) must be installed";
        line = ProxyLine(QStringLiteral("127.0.0.1"), FreePort(), proxyPort);
        break;
    }
    case Fault::HangsUpAfterGreeting:
    case Fault::Silent: {
        // The scripted server plays the proxy: it reads the greeting, then
        // hangs up or says nothing.
        const QString then = fault == Fault::Silent ? QStringLiteral("hold") : QStringLiteral("close");
        const int port = h.StartServer(QStringLiteral("accept\nexpect-bytes 05 02 00 02\n%1\n").arg(then));
        ASSERT_GT(port, 0);
        line = ProxyLine(QStringLiteral("127.0.0.1"), 9, port);
        break;
    }
    case Fault::Unreachable:
        line = ProxyLine(QStringLiteral("127.0.0.1"), 9000, 1);
        break;
    }
    Peer& client = h.StartClient(line);
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("\t") + QString::fromUtf8(text)));
    if (fault == Fault::Silent && boxOpenMs > 5000) {
        // The handshake is over before the box waits for its answer.
        EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral("connection closed"), 3000));
        EXPECT_EQ(LobbyRestores(), 1);
    }
    ExpectAtTheLobbysDisposal(lobby, boxOpenMs + 10000);
    // A repeat would come from the close event or the next connection check:
    // give it one check period.
    EXPECT_FALSE(WaitUntil([&] { return Boxes() > 1 || LobbyRestores() > 2; }, 4500));
    EXPECT_EQ(Boxes(), 1) << h.Trace().filter(QStringLiteral("msgbox\t")).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(LobbyRestores(), 2);
    EXPECT_TRUE(client.Running());
    ExpectNoSecretInTheTrace(QStringLiteral("wrong7"));
}

INSTANTIATE_TEST_SUITE_P(Handshake, ProxyFailure,
                         ::testing::Combine(::testing::Values(Fault::WrongPassword, Fault::RefusedConnect,
                                                              Fault::HangsUpAfterGreeting, Fault::Silent,
                                                              Fault::Unreachable),
                                            ::testing::Values(200, 10000)),
                         [](const auto& info) {
                             return std::string(FaultName(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) > 5000 ? "BoxLeftOpen" : "BoxAnsweredAtOnce");
                         });

// A loopback port that drops every connection attempt: its listener's queue
// of one is full with a connection it never accepts, so the kernel drops each
// further SYN and the connecting side retries unanswered.
class DroppingPort {
public:
    DroppingPort()
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~DroppingPort()
    {
        ::close(filler_);
        ::close(listener_);
    }
    DroppingPort(const DroppingPort&) = delete;
    DroppingPort& operator=(const DroppingPort&) = delete;
    int Port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

// Whether a socket of this machine has sent its SYN to the loopback port and
// still waits for the answer.
bool SynSentTo(int port)
{
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine();  // the header
        while (!f.atEnd()) {
            const QList<QByteArray> fields = f.readLine().simplified().split(' ');
            // sl, local address:port, remote address:port, state (02: SYN_SENT)
            if (fields.size() > 3 && fields[3] == "02" && fields[2].split(':').value(1).toInt(nullptr, 16) == port)
                return true;
        }
    }
    return false;
}

struct Where {
    QSize screen;
    WindowManager wm;
};

class ADroppedProxy : public Proxy, public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override
    {
        Proxy::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(h.UseScreen(GetParam().screen)) << "Xvfb did not start";
        ManageWindowsFor(GetParam().wm, h, wm_);
    }
    std::unique_ptr<Peer> wm_;
};

// Start-up waits up to its time limit for a proxy that does not answer,
// letting the window paint meanwhile: the table it paints is the one a direct
// start-up shows while it waits on a silent server.
TEST_P(ADroppedProxy, IsAwaitedOnTheTableADirectStartUpShows)
{
    h.StartLobby();
    const int serverPort = h.StartServer(QStringLiteral("accept\nexpect-login account=\"alice\"\nhold\n"));
    ASSERT_GT(serverPort, 0);
    const double scale = GetParam().screen == QSize(1024, 768) ? 1.0 : 0.78125;
    // Design bounds on this screen, rounded as the client places its controls.
    const auto placed = [scale](double left, double top, double width, double height) {
        return QRect(static_cast<int>(std::lround(left * scale)), static_cast<int>(std::lround(top * scale)),
                     static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)));
    };
    const QRect logo = placed(936, 680, 82, 80);
    const QImage logoPicture(QStringLiteral(JICHUAN_SOURCE_DIR "/resources/window/logo.gif"));
    Peer& direct = h.StartClient(h.DirectLine());
    ASSERT_TRUE(h.Server().WaitForLine(QStringLiteral("recv MsgLogin")));
    QImage directShot;
    // Its table is painted once the banner logo is on the screen.
    ASSERT_TRUE(WaitUntil(
        [&] {
            directShot = h.GrabScreen();
            return Shown(directShot, logoPicture, logo, true) > 0.9;
        },
        5000));
    direct.Stop();

    DroppingPort proxy;
    ASSERT_GT(proxy.Port(), 0);
    {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(proxy.Port()));
        ASSERT_FALSE(probe.waitForConnected(300));
        ASSERT_EQ(probe.error(), QAbstractSocket::SocketTimeoutError) << "the port refused rather than dropped";
    }
    h.StartClient(ProxyLine(QStringLiteral("127.0.0.1"), serverPort, proxy.Port()));
    ASSERT_TRUE(WaitUntil([&] { return SynSentTo(proxy.Port()); }, 10000));
    WaitUntil([] { return false; }, 2500);
    const QImage proxyShot = h.GrabScreen();
    ASSERT_TRUE(SynSentTo(proxy.Port())) << "the wait was over before the screenshot";

    // The lower panel, from the top of the location caption down: the
    // system lines, the chat box, the button row and the banner logo. Left
    // out is the chat box's caret, which blinks while the box has the focus
    // (under a window manager the table is the active window).
    const QRect panel = placed(0, 664, 1024, 104);
    QRect caret = placed(312, 732, 0, 33);
    caret.setWidth(8);
    ASSERT_FALSE(proxyShot.isNull());
    int differing = 0;
    QRect where;
    for (int y = panel.top(); y <= panel.bottom(); ++y)
        for (int x = panel.left(); x <= panel.right(); ++x)
            if (!caret.contains(x, y) && directShot.pixel(x, y) != proxyShot.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(differing, 0) << "within (" << where.x() << ", " << where.y() << ", " << where.width() << "x"
                            << where.height() << ")";
}

INSTANTIATE_TEST_SUITE_P(, ADroppedProxy,
                         ::testing::Values(Where{QSize(800, 600), WindowManager::None},
                                           Where{QSize(1024, 768), WindowManager::None},
                                           Where{QSize(800, 600), WindowManager::Openbox},
                                           Where{QSize(1024, 768), WindowManager::Openbox}),
                         [](const ::testing::TestParamInfo<Where>& info) {
                             return std::to_string(info.param.screen.width()) + "x" +
                                    std::to_string(info.param.screen.height()) + WindowManagerName(info.param.wm);
                         });

} // namespace
} // namespace jc::systemtest
