/*
 * Renders a received frame as one line of text, and supplies the hex masking that the mismatch
 * messages share. Codes are read and named through the frame field functions, so reports use the
 * words scenarios do.
 */
#include "frame_report.h"

#include "frame_fields.h"
#include "text_bytes.h"

#include <QStringList>

#include <algorithm>

namespace jc::peer {

namespace {

QString valueText(int v)
{
    return v < 256 ? QString::number(v) : QStringLiteral("0x%1").arg(v, 4, 16, QLatin1Char('0'));
}

} // namespace

bool IsLoginFrame(const jc::MsgFrame& frame) { return FrameCode(frame) == jc::MsgLogin; }

QString MaskedHex(const QByteArray& bytes, int offset, bool hidePassword)
{
    if (!hidePassword || offset + bytes.size() <= LoginPasswordOffset)
        return ToHex(bytes);
    // Bytes before the password stay visible: 20 bytes from offset 16 show 16 and then the mark,
    // while a run from offset 40 shows the mark alone.
    const int shown = std::max(0, LoginPasswordOffset - offset);
    return ToHex(bytes.left(shown)) + QStringLiteral("**");
}

QString DescribeFrame(const jc::MsgFrame& frame)
{
    QString line = QStringLiteral("recv ") + CodeName(FrameCode(frame));
    line += QStringLiteral(" seat=%1 b5=%2 b7=%3").arg(frame[6]).arg(frame[5]).arg(frame[7]);
    QStringList values;
    for (int i = 0; i < 4; ++i)
        values << valueText(frame[8 + 2 * i] * 256 + frame[9 + 2 * i]);
    line += QStringLiteral(" v=[") + values.join(QLatin1Char(',')) + QLatin1Char(']');

    // Stops at 16 at the latest, so an all-zero payload gets length 0.
    int end = jc::FrameSize;
    while (end > 16 && frame[end - 1] == 0)
        --end;
    const QByteArray payload(reinterpret_cast<const char*>(frame.data()) + 16, end - 16);
    line += QStringLiteral(" payload=") + MaskedHex(payload, 16, IsLoginFrame(frame));

    for (int i : {0, 1, 4})
        if (frame[i] != 0)
            line += QStringLiteral(" b%1=%2").arg(i).arg(frame[i]);
    return line;
}

} // namespace jc::peer
