/*
 * Turns text and hex digits into bytes, and bytes back into hex. Conversion is all or nothing: the
 * first character or digit that does not fit makes the whole result nullopt, so no partial output
 * gets out. Both GBK encodings go through one iconv helper, which opens and closes its own
 * descriptor on each call.
 */
#include "text_bytes.h"

#include <iconv.h>

#include <vector>

namespace jc::peer {

namespace {

// Text to GBK through iconv; nullopt when GBK has no code for a character.
std::optional<QByteArray> gbkOfString(const QString& text)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray in = text.toUtf8();
    // GBK needs at most two bytes where UTF-8 needs at least one, so twice the input cannot run
    // out of room.
    std::vector<char> out(static_cast<size_t>(in.size()) * 2 + 8);
    char* src = in.data();
    char* dst = out.data();
    size_t left = static_cast<size_t>(in.size());
    size_t room = out.size();
    const size_t rc = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || left != 0)
        return std::nullopt;
    // iconv lowers room by what it wrote, so the difference is the output length.
    return QByteArray(out.data(), static_cast<qsizetype>(out.size() - room));
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> EncodeText(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Latin1: {
        QByteArray out;
        for (QChar c : text) {
            // Checked before the cast, which would cut U+0141 down to 0x41, an "A".
            if (c.unicode() > 0xFF)
                return std::nullopt;
            out.append(static_cast<char>(c.unicode()));
        }
        return out;
    }
    case TextEncoding::Gbk:
        return gbkOfString(text);
    case TextEncoding::Paired: {
        QByteArray out;
        // Character by character, so that a single-byte one is caught.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is converted whole, since half of one is no character.
            const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
            std::optional<QByteArray> ch = gbkOfString(text.mid(i, n));
            if (!ch || ch->size() != 2)
                return std::nullopt;
            out.append(*ch);
            i += n - 1;
        }
        return out;
    }
    }
    return std::nullopt;
}

std::optional<QByteArray> ParseHex(const QString& hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    QByteArray out;
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex.at(i));
        const int lo = hexDigit(hex.at(i + 1));
        // -1 marks a non-digit; "1B" gives 1 and 11, so 27.
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.append(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

QString ToHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace jc::peer
