#pragma once
// The message record, the 272-byte frame and the catalogue of message codes.
// The catalogue is the one description of the wire: the send routine, the
// frame reader, the scripted test server and the fixtures all read it.
#include <array>
#include <cstdint>
#include <string_view>

namespace jc {

constexpr int FrameSize = 272;

using MsgFrame = std::array<std::uint8_t, FrameSize>;

struct MsgRec {
    std::int16_t Code = 0;
    std::uint8_t B5 = 0;
    std::uint8_t Seat = 0;
    std::uint8_t B7 = 0;
    std::array<std::int16_t, 4> Value{};
};

enum MsgCode : std::int16_t {
    MsgDeal = 1,
    MsgDiscard = 2,
    MsgSeatName = 3,
    MsgHandStart = 4,
    MsgDraw = 5,
    MsgClaimOptions = 6,
    MsgClaim = 7,
    MsgSettlement = 9,
    MsgRevealHand = 15,
    MsgPlayerStatus = 16,
    MsgResultItem = 17,
    MsgLogin = 18,
    MsgChat = 19,
    MsgPlayerInfo = 20,
    MsgPlayerLeft = 21,
    MsgServerNotice = 22,
    MsgPlayerReady = 23,
    MsgKeepAlive = 24,
    MsgPao = 26,
    MsgSnapshot = 40,
    MsgHandInfo = 41,
};

// Claim kinds, also the bits of a claim option mask.
enum ClaimKind : std::int16_t {
    ClaimPass = 1,
    ClaimChi = 4,
    ClaimPeng = 8,
    ClaimMingGang = 16,
    ClaimAnGang = 32,
    ClaimAddGang = 64,
    ClaimWin = 128,
};

// Flag bits the client puts above a tile code.
constexpr std::int16_t DiscardFlag = 0x4000;
constexpr std::int16_t ClaimedFlag = 0x2000;

enum class Direction { ToClient, ToServer, Both };

// Payload text encodings (bytes 16..271).
enum class Payload {
    None,
    SingleByteName,   // a single-byte name, bytes 16..31
    Chat,             // mixed double-byte text, bytes 16..215
    Notice,           // mixed double-byte text, bytes 16..215
    Profile,          // the player profile, bytes 16..233
    LoginText,        // the banner address from the server, the login names to it
    Binary,           // code-specific bytes
};

struct MessageSpec {
    std::int16_t code;
    std::string_view name;
    Direction direction;
    bool signedValues;  // values decode as signed 16-bit (else only the low byte)
    Payload payload;
};

inline constexpr std::array<MessageSpec, 21> MessageCatalogue{{
    {MsgDeal, "MsgDeal", Direction::ToClient, false, Payload::None},
    {MsgDiscard, "MsgDiscard", Direction::Both, false, Payload::None},
    {MsgSeatName, "MsgSeatName", Direction::ToClient, false, Payload::SingleByteName},
    {MsgHandStart, "MsgHandStart", Direction::ToClient, false, Payload::Binary},
    {MsgDraw, "MsgDraw", Direction::ToClient, false, Payload::None},
    {MsgClaimOptions, "MsgClaimOptions", Direction::ToClient, false, Payload::None},
    {MsgClaim, "MsgClaim", Direction::Both, false, Payload::None},
    {MsgSettlement, "MsgSettlement", Direction::ToClient, false, Payload::Binary},
    {MsgRevealHand, "MsgRevealHand", Direction::ToClient, false, Payload::None},
    {MsgPlayerStatus, "MsgPlayerStatus", Direction::Both, false, Payload::None},
    {MsgResultItem, "MsgResultItem", Direction::ToClient, true, Payload::Binary},
    {MsgLogin, "MsgLogin", Direction::Both, false, Payload::LoginText},
    {MsgChat, "MsgChat", Direction::Both, false, Payload::Chat},
    {MsgPlayerInfo, "MsgPlayerInfo", Direction::ToClient, false, Payload::Profile},
    {MsgPlayerLeft, "MsgPlayerLeft", Direction::ToClient, false, Payload::SingleByteName},
    {MsgServerNotice, "MsgServerNotice", Direction::ToClient, false, Payload::Notice},
    {MsgPlayerReady, "MsgPlayerReady", Direction::ToClient, false, Payload::SingleByteName},
    {MsgKeepAlive, "MsgKeepAlive", Direction::ToServer, false, Payload::None},
    {MsgPao, "MsgPao", Direction::Both, false, Payload::None},
    {MsgSnapshot, "MsgSnapshot", Direction::ToClient, false, Payload::Binary},
    {MsgHandInfo, "MsgHandInfo", Direction::ToClient, false, Payload::None},
}};

// The catalogue row of a code, or nullptr for a code the client ignores.
constexpr const MessageSpec* FindMessage(int code)
{
    for (const MessageSpec& m : MessageCatalogue)
        if (m.code == code)
            return &m;
    return nullptr;
}

// Encodes a record as a frame (header and values; the payload stays zero).
MsgFrame EncodeHeader(const MsgRec& msg);
// Decodes the header and values of a received frame.
MsgRec DecodeHeader(const std::uint8_t* frame);

} // namespace jc
