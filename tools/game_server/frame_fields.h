#pragma once
// Frame fields of a scenario: message codes by name, and the field tokens
// of `send` and `expect` (b5=1, v3=0x4015, text@16="小明", ...), each
// reduced to a run of bytes at an offset of the 272-byte frame.
#include "connection/message.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace jc::peer {

// A run of bytes at an offset of a frame: what `send` writes and `expect`
// compares.
struct FramePatch {
    int offset = 0;
    QByteArray bytes;
    // A text field: `expect` also wants a 0 byte after it (when its field
    // and the frame have room), so "alice" does not match "alicex".
    bool terminated = false;
    QString label;  // the field as written ("v3", "text@16"), for messages
};

// A code by catalogue name ("MsgLogin") or number (0..65535, decimal or 0x).
std::optional<int> ParseCode(const QString& word);
// The catalogue name of a code, else its number.
QString CodeName(int code);

// Parses one field token. Throws std::invalid_argument with a readable
// message on an unknown field, a bad value or a field beyond the frame.
//   b5=N seat=N b7=N         bytes 5, 6, 7
//   v0=N .. v3=N             bytes 8..15, big-endian 16-bit
//   u8@OFF=N u16@OFF=N u32@OFF=N u64@OFF=N   little-endian
//   be16@OFF=N               big-endian 16-bit
//   bytes@OFF=HEX            raw bytes ("0a0b0c")
//   zeros@OFF=LEN            LEN zero bytes
//   text@OFF="..."[gbk|paired|latin1]   text, GBK unless a suffix says else;
//   text@OFF:WIDTH="..."     the same in a field of WIDTH bytes that it must fit
// Numbers are decimal or 0x hex; a negative number is two's complement.
FramePatch ParseField(const QString& token);

// The frame a server sends: all zero, bytes 2 and 3 the code (high, low),
// then the patches in order.
jc::MsgFrame BuildFrame(int code, const std::vector<FramePatch>& patches);

// The code of a frame as a whole number: byte 2 × 256 + byte 3.
int FrameCode(const jc::MsgFrame& frame);

// Nullopt when every patch matches the frame, else what differs first.
std::optional<QString> FindMismatch(const jc::MsgFrame& frame,
                                    const std::vector<FramePatch>& patches);

} // namespace jc::peer
