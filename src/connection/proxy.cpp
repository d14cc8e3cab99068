#include "connection/proxy.h"

#include <QStringList>
#include <QUrl>
#include <optional>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/main_loop.h"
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

// Four decimal numbers 0..255 joined by dots.
std::optional<std::array<std::uint8_t, 4>> dottedIpv4(const QString& host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        for (QChar ch : part)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return std::nullopt;
        const int n = part.toInt();
        if (n > 255)
            return std::nullopt;
        out[static_cast<size_t>(i)] = static_cast<std::uint8_t>(n);
    }
    return out;
}

// An IPv4 address goes as address type 1, any other host as a domain name
// (type 3) for the proxy to resolve.
QByteArray connectRequest()
{
    QByteArray r("\x05\x01\x00", 3);
    if (const auto ip = dottedIpv4(Data.ServerHost)) {
        r.append('\x01');
        for (std::uint8_t b : *ip)
            r.append(static_cast<char>(b));
    } else {
        const QByteArray name = ServerHostName(Data.ServerHost);
        r.append('\x03');
        r.append(static_cast<char>(name.size()));
        r.append(name);
    }
    r.append(static_cast<char>((Data.ServerPort >> 8) & 0xFF));
    r.append(static_cast<char>(Data.ServerPort & 0xFF));
    return r;
}

// The length of the whole CONNECT reply, or 0 while the bytes that tell it
// have not all arrived.
int connectReplyLength(const std::array<std::uint8_t, 1024>& buffer)
{
    if (Data.ProxyWritePos < 4)
        return 0;
    switch (buffer[3]) {
    case 1: return 10;
    case 4: return 22;
    case 3: return Data.ProxyWritePos < 5 ? 0 : 7 + buffer[4];
    default: return 10;
    }
}

// A handshake is live from the greeting until it succeeds or fails.
bool handshakeLive() { return !Data.ProxyDone && Data.ProxyStep != SocksIdle; }

// The handshake ends before the box waits for its answer, so that neither the
// proxy's hang-up nor the connection check reports the failure a second time.
// Then the table is left for the lobby, so that the lobby's questions get true
// answers and a new entry starts afresh.
void fail(const char* text, GameSocket& socket)
{
    Data.ProxyStep = SocksIdle;
    Data.ConnCheck = false;
    Data.ConnTicks = 0;
    socket.Close();
    MsgBox(QString::fromUtf8(text));
    ConnectionLost();
}

constexpr const char* kConnectFailed = "通过代理连接主站失败！";

bool connectedOrFailed(GameSocket& socket)
{
    const int s = socket.State();
    return s == GameSocket::Connected || s == GameSocket::Error || s == GameSocket::Closed;
}

} // namespace

void ResetProxyBuffer()
{
    Data.ProxyWritePos = 0;
    Data.ProxyReadPos = 0;
}

void ProxyConnect(GameSocket& socket)
{
    Data.ProxyDone = false;
    Data.ProxyStep = SocksIdle;  // no handshake to fail until the greeting
    if (socket.State() != GameSocket::Closed)
        socket.Close();
    socket.SetRemoteHost(Data.ProxyHost);
    socket.SetRemotePort(Data.ProxyPort);
    socket.Connect();
    // A proxy that cannot be reached ends the wait, and so does one that
    // neither accepts nor refuses in time.
    const double deadline = TheClock().Now() + ProxyTimeLimit;
    WaitUntil([&socket, deadline] { return connectedOrFailed(socket) || TheClock().Now() > deadline; });
    Data.LoginInProgress = true;
    Data.ProxyStep = SocksIdle;
    ResetProxyBuffer();
    Data.ProxyStep = SocksGreeting;
    if (socket.State() == GameSocket::Connected)
        ProxySendRequest(Data.ProxyStep, socket);
    else
        socket.Close();
    // The connection check runs on the main loop: it takes the lost-connection
    // path for a proxy that could not be reached or leaves the handshake
    // unanswered.
    Data.ConnCheck = true;
    Data.ConnTicks = 0;
    MainForm().TimerBong.SetEnabled(true);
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
    // Every reply starts with two bytes that say whether it succeeded; a
    // success is acted on only once the whole reply is here.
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
            const int length = connectReplyLength(buffer);
            if (length == 0 || Data.ProxyWritePos < length)
                return;
            Data.ProxyDone = true;
            PostToLobby(ClientOnline);
            MainFormWindow& f = MainForm();
            f.Sysmsg(0).Clear();
            f.Sysmsg(0).AddItem(QStringLiteral("连接代理服务器成功！"));
            socket.SendData(FrameBytes(Data.LoginFrame));
            StartLoginWait();
            f.TimerBong.SetEnabled(true);
            // Game frames that came with the reply belong to the receive ring.
            const int tail = Data.ProxyWritePos - length;
            if (tail > 0 && socket.onDataArrival)
                socket.onDataArrival(QByteArray(reinterpret_cast<const char*>(buffer.data()) + length, tail));
        } else {
            fail(kConnectFailed, socket);
        }
        break;
    default:
        break;
    }
}

void ProxyHandshakeFailed(GameSocket& socket)
{
    if (handshakeLive())
        fail(kConnectFailed, socket);
}

QByteArray ServerHostName(const QString& host)
{
    // Host names are ASCII on the wire; an international name goes in its
    // ASCII form, and a name past 255 bytes is cut as the length byte allows.
    QByteArray name = QUrl::toAce(host);
    if (name.isEmpty())
        name = host.toLatin1();
    return name.left(255);
}

} // namespace jc
