#pragma once
// Frames as the game server sends them, for the dispatcher's tests, and the
// road every received frame takes: receive ring, frame reader, dispatcher.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "connection/dispatcher.h"
#include "connection/frames.h"
#include "connection/message.h"
#include "platform/code_page.h"
#include "table/data.h"

namespace jc::test {

// Header of a server frame; values travel in their pair's low byte.
inline MsgFrame ServerFrame(int code, int seat = 0, std::array<int, 4> values = {})
{
    MsgFrame f{};
    f[3] = static_cast<std::uint8_t>(code);
    f[6] = static_cast<std::uint8_t>(seat);
    for (size_t i = 0; i < 4; ++i)
        f[9 + 2 * i] = static_cast<std::uint8_t>(values[i]);
    return f;
}

inline void PutBytes(MsgFrame& f, int offset, const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        f[static_cast<size_t>(offset + i)] = static_cast<std::uint8_t>(bytes[i]);
}

// Text in the code page: one byte per single-byte character, lead and trail
// for a double-byte one.
inline void PutText(MsgFrame& f, int offset, const QString& text)
{
    PutBytes(f, offset, EncodeText(text, static_cast<int>(text.size())));
}

inline void PutNumber(MsgFrame& f, int offset, std::uint64_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        f[static_cast<size_t>(offset + k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

struct ProfileFields {
    QString nickname = QStringLiteral("player");
    QString face = QStringLiteral("m1");
    std::uint8_t sex = 1;
    QString locality;
    std::uint64_t points = 0, credit = 0, coins = 0;
    QString levelTitle;
    QString account;
    QString badge;
    bool ready = false;
    QString voiceSet, voiceSub;
    std::uint64_t userId = 0;
};

inline MsgFrame ProfileFrame(int seat, const ProfileFields& p)
{
    MsgFrame f = ServerFrame(MsgPlayerInfo, seat);
    PutText(f, 16, p.nickname);
    PutText(f, 48, p.face);
    f[64] = p.sex;
    PutText(f, 72, p.locality);
    PutNumber(f, 80, p.points, 8);
    PutNumber(f, 88, p.credit, 8);
    PutNumber(f, 96, p.coins, 8);
    PutText(f, 112, p.levelTitle);
    PutText(f, 168, p.account);
    PutText(f, 184, p.badge);
    f[208] = p.ready ? 1 : 0;
    PutText(f, 210, p.voiceSet);
    PutText(f, 218, p.voiceSub);
    PutNumber(f, 226, p.userId, 8);
    return f;
}

// A frame whose payload from byte 16 is one account or name.
inline MsgFrame NameFrame(int code, int seat, const QString& name, std::array<int, 4> values = {})
{
    MsgFrame f = ServerFrame(code, seat, values);
    PutText(f, 16, name);
    return f;
}

// Puts the frame into the receive ring and lets the frame reader and the
// dispatcher handle it, as the receive pump does.
inline void Deliver(const MsgFrame& f)
{
    for (std::uint8_t b : f) {
        Data.RecvRing[static_cast<size_t>(Data.RecvWritePos)] = b;
        Data.RecvWritePos = (Data.RecvWritePos + 1) % RingSize;
    }
    ReadPacket();
    DispatchPacket(Data.InMsg);
}

} // namespace jc::test
