#pragma once
// The SOCKS5 client: greeting, optional user name and password, CONNECT to
// the game server's IPv4 address, then the login frame.
#include <QByteArray>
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
// Removes what is left of the proxy's CONNECT reply from arrived bytes.
void DropProxyReplyTail(QByteArray& bytes);

} // namespace jc
