#include <gtest/gtest.h>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/main_loop.h"
#include "connection/proxy.h"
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
        Data.ProxyHost = QStringLiteral("proxy.local");
        Data.ProxyPort = 1080;
        Data.ServerHost = QStringLiteral("10.0.0.5");
        Data.ServerPort = 900;
        Data.LoginFrame = BuildLoginFrame(QStringLiteral("alice"), QStringLiteral("pw"));
        ProxyConnect(*socket);
    }
};

TEST_F(Proxy, NoAuthenticationGoesStraightToConnectThenLogsIn)
{
    EXPECT_EQ(socket->host, QStringLiteral("proxy.local"));
    EXPECT_EQ(socket->port, 1080);
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0], bytes({5, 2, 0, 2}));
    EXPECT_TRUE(Data.LoginInProgress);
    EXPECT_TRUE(Data.ConnCheck);

    socket->Arrive(bytes({5, 0}));
    ASSERT_EQ(socket->sent.size(), 2u);
    EXPECT_EQ(socket->sent[1], bytes({5, 1, 0, 1, 0x0A, 0, 0, 5, 0x03, 0x84}));

    // The whole 10-byte reply in one piece: only its first two bytes matter,
    // and none of it reaches the frame ring.
    socket->Arrive(bytes({5, 0, 0, 1, 1, 2, 3, 4, 0, 80}));
    EXPECT_TRUE(Data.ProxyDone);
    ASSERT_EQ(socket->sent.size(), 3u);
    EXPECT_EQ(socket->sent[2], FrameBytes(Data.LoginFrame));
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientOnline});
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
    EXPECT_EQ(socket->sent[1], bytes({1, 2, 'a', 'b', 3, 'x', 'y', 'z'}));
    socket->Arrive(bytes({1, 0}));
    EXPECT_EQ(socket->sent.size(), 3u);
    EXPECT_EQ(static_cast<int>(Data.ProxyStep), SocksAwaitConnect);
}

TEST_F(Proxy, TheRestOfASplitConnectReplyIsDropped)
{
    socket->Arrive(bytes({5, 0}));
    socket->Arrive(bytes({5, 0}));
    EXPECT_TRUE(Data.ProxyDone);
    socket->Arrive(bytes({0, 1, 1, 2, 3, 4, 0, 80}));
    EXPECT_EQ(Data.RecvWritePos, 0);
    socket->Arrive(QByteArray(FrameSize, '\0'));
    EXPECT_EQ(Data.RecvWritePos, FrameSize);
}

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
        EXPECT_EQ(messageBoxes.back(), QString::fromUtf8(c.message));
        EXPECT_EQ(socket->state, GameSocket::Closed);
        EXPECT_FALSE(Data.ProxyDone);
    }
}

} // namespace
} // namespace jc
