#pragma once
// Records to frames and back: the send routine, the frame reader and the
// login frame.
#include <QString>

#include "connection/message.h"

namespace jc {

// Encodes the record as one frame, appends it to the send ring and arms the
// send pump. A chat message takes its text from Data.ChatOut.
void SendPacket(const MsgRec& msg);

// Reads the frame at Data.RecvReadPos into Data.InFrame and Data.InMsg,
// handles the texts of seat names and chat lines, and moves past the frame.
void ReadPacket();

// The login frame: code 18, the account from byte 16, the password from byte
// 32. Throws RuntimeError for a character that does not fit one byte or a
// text that would run past the frame.
MsgFrame BuildLoginFrame(const QString& account, const QString& password);
// The longest account and password the login frame holds, in characters.
constexpr int MaxLoginAccount = 256;
constexpr int MaxLoginPassword = 240;
// True when every character of text takes one byte of the code page.
bool IsSingleByteText(const QString& text);

// The frame as it goes on the wire.
QByteArray FrameBytes(const MsgFrame& frame);

} // namespace jc
