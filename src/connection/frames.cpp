/*
 * Moves messages between records and fixed-size frames through the two rings in Data. Outgoing
 * records are encoded, given any chat text and queued for the send pump. Incoming frames are
 * copied out and decoded, and the two codes that carry text are handled on the spot. The login
 * frame takes neither ring: it is built and returned to the caller.
 */
#include "connection/frames.h"

#include <QByteArray>

#include "connection/chat_display.h"
#include "platform/code_page.h"
#include "platform/runtime_error.h"
#include "table/data.h"
#include "table/helpers.h"

namespace jc {

namespace {

constexpr int MaxChatChars = 100;

void appendToSendRing(const MsgFrame& f)
{
    // The position wraps per byte, so a frame may straddle the end of the ring.
    for (std::uint8_t b : f) {
        Data.SendRing[static_cast<size_t>(Data.SendWritePos)] = b;
        Data.SendWritePos = (Data.SendWritePos + 1) % RingSize;
    }
}

// GBK writes "?" for a character it has none for: that is no fit either.
bool fitsOneByte(QChar ch, const QByteArray& bytes)
{
    // A typed "?" is below 0x80 and still passes.
    return bytes.size() == 1 && !(ch.unicode() >= 0x80 && bytes == "?");
}

// One byte per character of the code page; anything wider does not fit.
void putSingleByteText(MsgFrame& f, int offset, const QString& text)
{
    // No bounds check here: the caller limits the length first.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QByteArray b = CharBytes(text.at(i));
        if (!fitsOneByte(text.at(i), b))
            throw RuntimeError("character does not fit one byte");
        f[static_cast<size_t>(offset + i)] = static_cast<std::uint8_t>(b[0]);
    }
}

} // namespace

bool IsSingleByteText(const QString& text)
{
    for (QChar ch : text)
        if (!fitsOneByte(ch, CharBytes(ch)))
            return false;
    return true;
}

QByteArray FrameBytes(const MsgFrame& frame)
{
    // Copies the bytes, zeros included, so the result outlives frame.
    return QByteArray(reinterpret_cast<const char*>(frame.data()), FrameSize);
}

void SendPacket(const MsgRec& msg)
{
    MsgFrame f = EncodeHeader(msg);
    if (f[3] == MsgChat) {
        if (Data.ChatOut.isEmpty())
            return;
        const QByteArray text = EncodeText(Data.ChatOut, MaxChatChars);
        // 100 double-byte characters fill bytes 16..215; nothing runs past.
        for (qsizetype i = 0; i < text.size() && 16 + i < FrameSize; ++i)
            f[static_cast<size_t>(16 + i)] = static_cast<std::uint8_t>(text[i]);
        // The text is used up: another chat record sends nothing until ChatOut is filled again.
        Data.ChatOut.clear();
    }
    appendToSendRing(f);
    Data.SendPump = true;
    Data.SendTicks = 0;
}

void ReadPacket()
{
    const int p = Data.RecvReadPos;
    // The copy below is contiguous, so the whole frame must lie before the ring's end.
    CheckIndex(p, 0, RingSize - FrameSize, "receive ring frame");
    const std::uint8_t* frame = Data.RecvRing.data() + p;
    std::copy(frame, frame + FrameSize, Data.InFrame.begin());
    Data.InMsg = DecodeHeader(frame);

    switch (Data.InMsg.Code) {
    case MsgSeatName:
        // Appends, so a name can arrive in pieces of up to 16 bytes.
        Data.SeatName[BitIndex(Data.InMsg.Seat)] += DecodeSingleByteText(frame + 16, 16);
        break;
    case MsgChat:
        ShowReceivedChat(frame, Data.InMsg.Seat);
        break;
    default:
        break;
    }
    // Advanced last: an exception above leaves the frame unread.
    Data.RecvReadPos = (p + FrameSize) % RingSize;
}

MsgFrame BuildLoginFrame(const QString& account, const QString& password)
{
    // Both limits end at byte 271: 16 + 256 and 32 + 240 are each 272.
    if (account.size() > MaxLoginAccount || password.size() > MaxLoginPassword)
        throw RuntimeError("login text too long");
    MsgFrame f{};
    f[3] = MsgLogin;
    putSingleByteText(f, 16, account);
    // The password follows the name's area and overwrites a longer name.
    putSingleByteText(f, 32, password);
    return f;
}

} // namespace jc
