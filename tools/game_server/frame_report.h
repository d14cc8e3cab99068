#pragma once
// How received frames appear in reports and messages. The login frame
// carries the password from byte 32 on; those bytes are never shown.
#include "connection/message.h"

#include <QByteArray>
#include <QString>

namespace jc::peer {

constexpr int LoginPasswordOffset = 32;

// A client login frame: code 18 (bytes 2, 3).
bool IsLoginFrame(const jc::MsgFrame& frame);

// Hex of bytes that lie at offset in a frame; when hidePassword, everything
// from the password offset on becomes one "**" (so not even its length shows).
QString MaskedHex(const QByteArray& bytes, int offset, bool hidePassword);

// One report line:
//   recv MsgDiscard seat=1 b5=0 b7=0 v=[0,0,0,0x4015] payload=<hex>
// Values print in decimal below 256, else in 0x hex; the payload is bytes
// 16.. without their trailing zero bytes (`payload=` empty when all zero).
// Non-zero bytes 0, 1 and 4 are added as b0=.. b1=.. b4=..
QString DescribeFrame(const jc::MsgFrame& frame);

} // namespace jc::peer
