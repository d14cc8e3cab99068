#include "connection/proxy.h"

#include <QStringList>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/game_socket.h"
#include "platform/message_box.h"
#include "shell/main_form.h"
#include "table/data.h"

namespace jc {

namespace {

// A character that is not one byte of the code page goes out as 0.
void appendSingleBytes(QByteArray& out, const QString& text)
{
    for (QChar ch : text) {
        const QByteArray b = CharBytes(ch);
        out.append(b.size() == 1 && !(ch.unicode() >= 0x80 && b == "?") ? b[0] : '\0');
    }
}

QByteArray connectRequest()
{
    QByteArray r("\x05\x01\x00\x01", 4);
    const QStringList parts = Data.ServerHost.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int n = i < parts.size() ? parts[i].toInt(&ok) : 0;
        r.append(static_cast<char>(ok && n >= 0 && n <= 255 ? n : 0));
    }
    r.append(static_cast<char>((Data.ServerPort >> 8) & 0xFF));
    r.append(static_cast<char>(Data.ServerPort & 0xFF));
    return r;
}

// Bytes of the CONNECT reply still to come after its first two were judged.
int replyBytesToDrop = 0;

int connectReplyLength(const std::array<std::uint8_t, 1024>& buffer)
{
    if (Data.ProxyWritePos >= 4 && buffer[3] == 4)
        return 22;
    if (Data.ProxyWritePos >= 5 && buffer[3] == 3)
        return 7 + buffer[4];
    return 10;
}

void fail(const char* text, GameSocket& socket)
{
    MsgBox(QString::fromUtf8(text));
    socket.Close();
}

} // namespace

void DropProxyReplyTail(QByteArray& bytes)
{
    const int n = std::min<int>(replyBytesToDrop, static_cast<int>(bytes.size()));
    bytes.remove(0, n);
    replyBytesToDrop -= n;
}

void ResetProxyBuffer()
{
    replyBytesToDrop = 0;
    Data.ProxyWritePos = 0;
    Data.ProxyReadPos = 0;
}

void ProxyConnect(GameSocket& socket)
{
    Data.ProxyDone = false;
    socket.SetRemoteHost(Data.ProxyHost);
    socket.SetRemotePort(Data.ProxyPort);
    socket.Connect();
    // A proxy that cannot be reached ends the wait; the connection check
    // then reports the lost connection.
    WaitUntil([&socket] {
        const int s = socket.State();
        return s == GameSocket::Connected || s == GameSocket::Error || s == GameSocket::Closed;
    });
    Data.LoginInProgress = true;
    Data.ProxyStep = SocksIdle;
    ResetProxyBuffer();
    Data.ProxyStep = SocksGreeting;
    if (socket.State() == GameSocket::Connected)
        ProxySendRequest(Data.ProxyStep, socket);
    Data.ConnCheck = true;
    Data.ConnTicks = 0;
}

void ProxySendRequest(std::uint8_t& step, GameSocket& socket)
{
    QByteArray request;
    switch (step) {
    case SocksGreeting:
        request = QByteArray("\x05\x02\x00\x02", 4);
        step = SocksAwaitMethod;
        break;
    case SocksAuth:
        request.append('\x01');
        request.append(static_cast<char>(Data.ProxyUserLen));
        appendSingleBytes(request, Data.ProxyUser);
        request.append(static_cast<char>(Data.ProxyPasswordLen));
        appendSingleBytes(request, Data.ProxyPassword);
        step = SocksAwaitAuth;
        break;
    case SocksConnect:
        request = connectRequest();
        step = SocksAwaitConnect;
        break;
    default:
        return;
    }
    ResetProxyBuffer();
    socket.SendData(request);
}

void ProxyHandleReply(std::uint8_t& step, const std::array<std::uint8_t, 1024>& buffer,
                      GameSocket& socket)
{
    // A reply is judged only once its two first bytes are here.
    if (Data.ProxyWritePos < 2)
        return;
    const std::uint8_t b0 = buffer[0], b1 = buffer[1];
    switch (step) {
    case SocksAwaitMethod:
        if (b0 == 5 && (b1 == 0 || b1 == 2)) {
            step = b1 == 2 ? SocksAuth : SocksConnect;
            ProxySendRequest(step, socket);
        } else {
            fail("请求代理失败！", socket);
        }
        break;
    case SocksAwaitAuth:
        if (b0 == 1 && b1 == 0) {
            step = SocksConnect;
            ProxySendRequest(step, socket);
        } else {
            fail("代理服务器用户验证失败！", socket);
        }
        break;
    case SocksAwaitConnect:
        if (b0 == 5 && b1 == 0) {
            // The rest of the CONNECT reply is the proxy's, not the server's.
            const int length = connectReplyLength(buffer);
            const int tail = Data.ProxyWritePos > length ? Data.ProxyWritePos - length : 0;
            replyBytesToDrop = Data.ProxyWritePos < length ? length - Data.ProxyWritePos : 0;
            Data.ProxyDone = true;
            PostToLobby(ClientOnline);
            MainFormWindow& f = MainForm();
            f.Sysmsg(0).Clear();
            f.Sysmsg(0).AddItem(QStringLiteral("连接代理服务器成功！"));
            socket.SendData(FrameBytes(Data.LoginFrame));
            f.TimerBong.SetEnabled(true);
            if (tail > 0) {
                QByteArray rest(reinterpret_cast<const char*>(buffer.data()) + length, tail);
                if (socket.onDataArrival)
                    socket.onDataArrival(rest);
            }
        } else {
            fail("通过代理连接主站失败！", socket);
        }
        break;
    default:
        break;
    }
}

} // namespace jc
