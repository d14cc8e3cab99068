#pragma once
// The SOCKS5 client: greeting, optional user name and password, CONNECT to
// the game server (an IPv4 address or a host name), then the login frame.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace jc {

class GameSocket;

enum ProxyStepValue : std::uint8_t {
    SocksIdle = 0,
    SocksGreeting = 1,
    SocksAwaitMethod = 2,
    SocksAuth = 3,
    SocksAwaitAuth = 4,
    SocksConnect = 5,
    SocksAwaitConnect = 6,
};

void ProxyConnect(GameSocket& socket);
void ProxySendRequest(std::uint8_t& step, GameSocket& socket);
void ProxyHandleReply(std::uint8_t& step, const std::array<std::uint8_t, 1024>& buffer,
                      GameSocket& socket);
void ResetProxyBuffer();
// A proxy that could not be reached, hung up or did not finish the handshake
// in time: reported as a failed CONNECT, unless the handshake already ended.
void ProxyHandshakeFailed(GameSocket& socket);

// The host name of a CONNECT to a server that is not a dotted IPv4 address.
QByteArray ServerHostName(const QString& host);

// Seconds the proxy has to accept the connection; the connection check ends
// a handshake that is not done by its first run.
constexpr double ProxyTimeLimit = 5.0;

} // namespace jc
