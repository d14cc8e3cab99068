/*
 * Plays the proxy in a SOCKS5 handshake and checks what the client sends and when it gives up.
 * SetUp makes the client connect, so socket->sent[0] is the greeting, followed by the user name
 * and password if the proxy asks for them, the CONNECT request and the login frame. An accepted
 * reply fed through Arrive triggers the next request, so replies have to come in that order. Once
 * the handshake is done, arriving bytes go to the frame ring instead. Tests that loop over cases
 * call SetUp again to begin a new handshake.
 */
#include <gtest/gtest.h>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/main_loop.h"
#include "connection/proxy.h"
#include "platform/message_box.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/data.h"

namespace jc {
namespace {

using test::TableTest;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

class Proxy : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ConnectMainLoop();
        TheLobbyLink().SetWindowProc(MainWndProc);
        Data.ProxyKind = 5;
        Data.ProxyHost = QStringLiteral("proxy.local");
        Data.ProxyPort = 1080;
        Data.ServerHost = QStringLiteral("10.0.0.5");
        // Port 900 is 0x0384, which the CONNECT request carries as 0x03, 0x84, high byte first.
        Data.ServerPort = 900;
        Data.LoginFrame = BuildLoginFrame(QStringLiteral("alice"), QStringLiteral("pw"));
        // The proxy address has to be in place before this call; the server address and user name
        // are read only when their request is built, so tests may still change them afterwards.
        ProxyConnect(*socket);
    }
};

TEST_F(Proxy, NoAuthenticationGoesStraightToConnectThenLogsIn)
{
    EXPECT_EQ(socket->host, QStringLiteral("proxy.local"));
    EXPECT_EQ(socket->port, 1080);
    ASSERT_EQ(socket->sent.size(), 1u);
    // Version 5, then two offered methods: 0 for no authentication and 2 for user name and
    // password.
    EXPECT_EQ(socket->sent[0], bytes({5, 2, 0, 2}));
    EXPECT_TRUE(Data.LoginInProgress);
    EXPECT_TRUE(Data.ConnCheck);

    socket->Arrive(bytes({5, 0}));
    ASSERT_EQ(socket->sent.size(), 2u);
    // Command 1 is CONNECT and address type 1 is IPv4, followed by four address bytes and the
    // port.
    EXPECT_EQ(socket->sent[1], bytes({5, 1, 0, 1, 0x0A, 0, 0, 5, 0x03, 0x84}));

    // The whole 10-byte reply in one piece: only its first two bytes matter,
    // and none of it reaches the frame ring.
    socket->Arrive(bytes({5, 0, 0, 1, 1, 2, 3, 4, 0, 80}));
    EXPECT_TRUE(Data.ProxyDone);
    ASSERT_EQ(socket->sent.size(), 3u);
    EXPECT_EQ(socket->sent[2], FrameBytes(Data.LoginFrame));
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientOnline});
    EXPECT_TRUE(Data.LoginWait);
    EXPECT_EQ(MainForm().Sysmsg(0).List(0), QStringLiteral("连接代理服务器成功！"));
    EXPECT_TRUE(MainForm().TimerBong.Enabled());
    EXPECT_EQ(Data.RecvWritePos, 0);
}

TEST_F(Proxy, UserNameAndPasswordAreSentWhenAsked)
{
    Data.ProxyUser = QStringLiteral("ab");
    Data.ProxyUserLen = 2;
    Data.ProxyPassword = QStringLiteral("xyz");
    Data.ProxyPasswordLen = 3;
    socket->Arrive(bytes({5, 2}));
    ASSERT_EQ(socket->sent.size(), 2u);
    // Each text follows its length byte: 2 for ab, 3 for xyz. The leading 1 is the version of this
    // sub-step, not of SOCKS.
    EXPECT_EQ(socket->sent[1], bytes({1, 2, 'a', 'b', 3, 'x', 'y', 'z'}));
    socket->Arrive(bytes({1, 0}));
    EXPECT_EQ(socket->sent.size(), 3u);
    EXPECT_EQ(static_cast<int>(Data.ProxyStep), SocksAwaitConnect);
}

// Every reply of a handshake, split at every byte offset: the requests and
// the login go out unchanged, and only the game frame after the CONNECT reply
// reaches the receive ring.
TEST_F(Proxy, RepliesSplitAtEveryOffsetGiveTheSameHandshake)
{
    const QByteArray method = bytes({5, 2});
    const QByteArray auth = bytes({1, 0});
    const QByteArray ipv4 = bytes({5, 0, 0, 1, 10, 0, 0, 5, 0x03, 0x84});
    // The CONNECT reply has no fixed length: with a name it is 5 + 9 + 2 = 16 bytes, with IPv6 4 +
    // 16 + 2 = 22, with IPv4 10. The client must work the length out from the address type to know
    // where frames begin.
    QByteArray domain = bytes({5, 0, 0, 3, 9});
    domain += QByteArray("localhost") + bytes({0x23, 0x28});
    QByteArray ipv6 = bytes({5, 0, 0, 4});
    ipv6 += QByteArray(16, '\x01') + bytes({0, 80});
    QByteArray frame(FrameSize, '\0');
    frame[3] = MsgLogin;

    for (const QByteArray& connectReply : {ipv4, domain, ipv6}) {
        for (const QByteArray* reply : {&method, &auth, &connectReply}) {
            // Cuts at 0 and at the full length are included, so one of the two pieces may be
            // empty.
            for (int cut = 0; cut <= reply->size(); ++cut) {
                SetUp();
                Data.ProxyUser = QStringLiteral("u");
                Data.ProxyUserLen = 1;
                Data.ProxyPassword = QStringLiteral("p");
                Data.ProxyPasswordLen = 1;
                auto deliver = [&](const QByteArray& r, const QByteArray& after = {}) {
                    // Addresses are compared, not contents, so only the reply under test is split;
                    // the reference parameter is what makes this work.
                    if (&r == reply) {
                        socket->Arrive(r.left(cut));
                        socket->Arrive(r.mid(cut) + after);
                    } else {
                        socket->Arrive(r + after);
                    }
                };
                deliver(method);
                deliver(auth);
                ASSERT_EQ(socket->sent.size(), 3u);
                EXPECT_FALSE(Data.ProxyDone);
                deliver(connectReply, frame);
                ASSERT_TRUE(Data.ProxyDone) << connectReply.toHex().constData() << " cut " << cut;
                ASSERT_EQ(socket->sent.size(), 4u);
                EXPECT_EQ(socket->sent[3], FrameBytes(Data.LoginFrame));
                // Exactly one frame in the ring means that no reply byte leaked in and no game
                // byte was swallowed.
                ASSERT_EQ(Data.RecvWritePos, FrameSize) << connectReply.toHex().constData() << " cut " << cut;
                EXPECT_EQ(Data.RecvRing[3], MsgLogin);
                EXPECT_TRUE(messageBoxes.isEmpty());
            }
        }
    }
}

TEST_F(Proxy, SuccessWaitsForTheWholeConnectReply)
{
    socket->Arrive(bytes({5, 0}));
    socket->Arrive(bytes({5, 0, 0, 1, 1, 2, 3}));
    EXPECT_FALSE(Data.ProxyDone);
    EXPECT_EQ(socket->sent.size(), 2u);
    // Seven of the ten bytes are not enough; these three complete the reply.
    socket->Arrive(bytes({4, 0, 80}));
    EXPECT_TRUE(Data.ProxyDone);
    EXPECT_EQ(Data.RecvWritePos, 0);
    socket->Arrive(QByteArray(FrameSize, '\0'));
    EXPECT_EQ(Data.RecvWritePos, FrameSize);
}

TEST_F(Proxy, TheConnectRequestNamesAHostThatIsNotADottedAddress)
{
    struct Case {
        const char* host;
        QByteArray address;  // address type and address
    } cases[] = {
        {"10.0.0.5", bytes({1, 10, 0, 0, 5})},
        {"localhost", bytes({3, 9}) + "localhost"},
        {"game.example.org", bytes({3, 16}) + "game.example.org"},
        // Not four numbers 0..255: a name for the proxy to resolve.
        {"10.0.0", bytes({3, 6}) + "10.0.0"},
        {"10.0.0.256", bytes({3, 10}) + "10.0.0.256"},
    };
    for (const Case& c : cases) {
        SetUp();
        Data.ServerHost = QString::fromUtf8(c.host);
        socket->Arrive(bytes({5, 0}));
        ASSERT_EQ(socket->sent.size(), 2u);
        // A name goes out as type 3, its length and its characters: localhost gives length 9.
        EXPECT_EQ(socket->sent[1], bytes({5, 1, 0}) + c.address + bytes({0x03, 0x84})) << c.host;
    }
}

// Each way a proxy can fail shows one box and leaves the table for the lobby
// once, so that the lobby's questions are answered truthfully and a new entry
// starts afresh. While the box waits, the proxy hangs up and the connection
// check comes round: neither may report the failure again.
TEST_F(Proxy, AProxyThatFailsHandsTheClientBackToTheLobby)
{
    enum How { Unreachable, ClosesAfterGreeting, NeverAnswers, WrongPassword, RefusedConnect };
    for (How how : {Unreachable, ClosesAfterGreeting, NeverAnswers, WrongPassword, RefusedConnect}) {
        SetUp();
        lobby.calls.clear();
        messageBoxes.clear();
        int socketWhileBoxOpen = -1;
        // The handler acts out a box left open for a while: the proxy closes and two check periods
        // of 80 ticks run meanwhile.
        SetMessageBoxHandler([&](const QString& text, const QString&) {
            messageBoxes << text;
            // If a failure were reported again from inside the handler, this return keeps it from
            // nesting without end, and the box count then fails the test.
            if (messageBoxes.size() > 1)
                return;
            // Read before the handler closes the socket itself, this shows that the client had
            // closed it before opening the box.
            socketWhileBoxOpen = socket->state;
            socket->state = GameSocket::Closed;
            if (socket->onClose)
                socket->onClose();
            for (int i = 0; i < 2 * 80; ++i)
                MainForm_TimerBong_Timer();
        });
        switch (how) {
        case Unreachable:
            // SetUp has already connected, so the failure is produced by a second connect.
            socket->connectTo = GameSocket::Error;
            ProxyConnect(*socket);
            EXPECT_TRUE(MainForm().TimerBong.Enabled());
            for (int i = 0; i < 80; ++i)
                MainForm_TimerBong_Timer();
            break;
        case ClosesAfterGreeting:
            socket->state = GameSocket::Closed;
            if (socket->onClose)
                socket->onClose();
            break;
        case NeverAnswers:
            for (int i = 0; i < 80; ++i)
                MainForm_TimerBong_Timer();
            break;
        case WrongPassword:
            socket->Arrive(bytes({5, 2}));
            socket->Arrive(bytes({1, 1}));
            break;
        case RefusedConnect:
            socket->Arrive(bytes({5, 0}));
            // Two bytes suffice for a refusal, whereas success needs the whole reply.
            socket->Arrive(bytes({5, 5}));
            break;
        }
        EXPECT_EQ(messageBoxes, QStringList{how == WrongPassword ? QStringLiteral("代理服务器用户验证失败！")
                                                                 : QStringLiteral("通过代理连接主站失败！")})
            << how;
        EXPECT_EQ(socketWhileBoxOpen, GameSocket::Closed) << how;
        EXPECT_EQ(socket->state, GameSocket::Closed) << how;
        EXPECT_FALSE(Data.LoginInProgress) << how;
        EXPECT_FALSE(Data.ConnCheck) << how;
        EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1) << how;
        // The lobby's leave question now gets "free", not "connecting".
        lobby.calls.clear();
        lobby.FromLobby(LobbyAskLeave);
        EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientFree}) << how;
    }
}

TEST_F(Proxy, ANewEntryAfterAFailureConnectsAgain)
{
    socket->connectTo = GameSocket::Error;
    ProxyConnect(*socket);
    for (int i = 0; i < 80; ++i)
        MainForm_TimerBong_Timer();
    socket->connectTo = GameSocket::Connected;
    // Emptying the list makes index 0 the greeting of the new connection.
    socket->sent.clear();
    lobby.FromLobby(LobbyAskEnter);
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0], bytes({5, 2, 0, 2}));
    socket->Arrive(bytes({5, 0}));
    socket->Arrive(bytes({5, 0, 0, 1, 1, 2, 3, 4, 0, 80}));
    EXPECT_TRUE(Data.ProxyDone);
    EXPECT_EQ(socket->sent.back(), FrameBytes(Data.LoginFrame));
}

// An initializer_list does not own its numbers; here they live as long as the braced cases array
// that holds them.
struct Refusal {
    std::initializer_list<int> methodReply;
    std::initializer_list<int> secondReply;  // empty: the method reply itself fails
    const char* message;
};

TEST_F(Proxy, RefusalsShowTheirMessageAndCloseTheSocket)
{
    const Refusal cases[] = {
        {{5, 0xFF}, {}, "请求代理失败！"},
        {{5, 2}, {1, 1}, "代理服务器用户验证失败！"},
        {{5, 0}, {5, 5}, "通过代理连接主站失败！"},
    };
    for (const Refusal& c : cases) {
        SetUp();
        socket->Arrive(bytes(c.methodReply));
        if (c.secondReply.size() > 0)
            socket->Arrive(bytes(c.secondReply));
        // Only the newest box is compared, so boxes from earlier rounds do not matter.
        EXPECT_EQ(messageBoxes.back(), QString::fromUtf8(c.message));
        EXPECT_EQ(socket->state, GameSocket::Closed);
        EXPECT_FALSE(Data.ProxyDone);
    }
}

} // namespace
} // namespace jc
