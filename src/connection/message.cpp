/*
 * Converts between MsgRec and the frame's header, with the code in bytes 2 and 3 and four
 * big-endian values from byte 8. Decoding is narrower than encoding: it takes only the low byte of
 * the code and the low four bits of the seat.
 */
#include "connection/message.h"

namespace jc {

MsgFrame EncodeHeader(const MsgRec& msg)
{
    MsgFrame f{};
    const auto code = static_cast<std::uint16_t>(msg.Code);
    f[2] = static_cast<std::uint8_t>(code >> 8);
    f[3] = static_cast<std::uint8_t>(code & 0xFF);
    f[5] = msg.B5;
    f[6] = msg.Seat;
    f[7] = msg.B7;
    for (int i = 0; i < 4; ++i) {
        // Two's complement keeps a negative value's bits as they are.
        const auto v = static_cast<std::uint16_t>(msg.Value[i]);
        f[8 + 2 * i] = static_cast<std::uint8_t>(v >> 8);
        f[9 + 2 * i] = static_cast<std::uint8_t>(v & 0xFF);
    }
    return f;
}

MsgRec DecodeHeader(const std::uint8_t* frame)
{
    MsgRec m;
    m.Code = frame[3];
    m.B5 = frame[5];
    m.Seat = frame[6] & 15;
    m.B7 = frame[7];
    const MessageSpec* row = FindMessage(m.Code);
    const bool isSigned = row && row->signedValues;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t hi = frame[8 + 2 * i];
        const std::uint8_t lo = frame[9 + 2 * i];
        // Bytes FF FE give -2 in a signed row, but 254 otherwise, because the high byte is
        // ignored.
        m.Value[i] = isSigned ? static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo))
                              : static_cast<std::int16_t>(lo);
    }
    return m;
}

} // namespace jc
