#pragma once
// The fuzz target's input: four bytes that choose the client's state and how
// the server's bytes arrive, then the server's bytes themselves. Shared by
// the target and the seed writer.
#include <cstddef>
#include <cstdint>

namespace jc::fuzz {

constexpr std::size_t HeaderSize = 4;

// Byte 0: the client's state before the server's bytes arrive.
enum StateBits : std::uint8_t {
    PhaseMask = 0x03,        // Phase below
    OwnSeatShift = 2,        // bits 2-3: the own seat is seat bit 1 << n
    Spectating = 1 << 4,     // started as a spectator (watching user id 1001)
    AutoPlay = 1 << 5,       // the computer player on
    ProxyHandshake = 1 << 6, // through a SOCKS5 proxy, awaiting its first reply
    SmallScreen = 1 << 7,    // 800x600 layout
};

enum Phase : std::uint8_t {
    Started = 0,   // the login frame sent, nothing received
    Seated = 1,    // login accepted, four players seated
    InHand = 2,    // and a hand dealt: hand information, hand start, pao, deal
    MidDeal = 3,   // a hand whose deal has only begun
};

// Byte 1: the world around the client.
enum OptionBits : std::uint8_t {
    ProxyAuth = 1 << 0,      // the proxy line carries a user name and password
    LobbyGone = 1 << 1,      // the lobby window disappears once the state is set
    ServerCloses = 1 << 2,   // the server closes the connection after its last byte
    ArriveInWaits = 1 << 3,  // later pieces arrive while a handler waits
    RingStartShift = 4,      // bits 4-6: where the receive ring's cursors start
};

// Byte 2: the size of the pieces the bytes arrive in: 0 all at once,
// 1..239 that many bytes, 240..255 1..16 whole frames.
inline std::size_t ChunkSize(std::uint8_t b)
{
    if (b == 0)
        return 0;
    if (b < 240)
        return b;
    return static_cast<std::size_t>(b - 239) * 272;
}

// Byte 3: low nibble the main-loop ticks between pieces, high nibble the
// ticks after the last one, in hundreds (100..1600).
inline int TicksBetween(std::uint8_t b) { return b & 0x0F; }
inline int TicksAfter(std::uint8_t b) { return 100 * ((b >> 4) + 1); }

} // namespace jc::fuzz
