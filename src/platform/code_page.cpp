/*
 * Converts text between GBK bytes and UTF-16 one character at a time. The field decoders split the
 * bytes into characters and pass each to SingleByteChar or DoubleByteChar, while EncodeText goes
 * the other way through CharBytes. All of them share two iconv descriptors, one per direction, and
 * ASCII bypasses these in most paths. A character that cannot be converted becomes U+FFFD or "?",
 * so decoding and encoding report no errors.
 */
#include "platform/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace jc {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One conversion descriptor per direction, opened on first use. The client
// runs on one thread.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    // Converts in; false when iconv refuses it.
    bool Run(const char* in, size_t inLen, char* out, size_t outCap, size_t* outLen)
    {
        // A descriptor that failed to open makes every conversion fail, so callers fall back to
        // their replacement character.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return false;
        // Returns the descriptor to its initial state, so an earlier failed conversion cannot
        // affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        char* dst = out;
        size_t left = inLen, room = outCap;
        // Leftover input counts as failure too, and outLen is written only on success.
        if (iconv(cd_, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0)
            return false;
        *outLen = outCap - room;
        return true;
    }

private:
    iconv_t cd_;
};

Converter& toUnicode()
{
    // Naming the byte order keeps a byte order mark out of the output, which would break the
    // length check in decode.
    static Converter c("UTF-16LE", "GBK");
    return c;
}

Converter& fromUnicode()
{
    static Converter c("GBK", "UTF-16LE");
    return c;
}

QChar decode(const char* bytes, size_t n)
{
    char out[8];
    size_t outLen = 0;
    // Exactly one UTF-16 unit is accepted, since a QChar cannot hold a surrogate pair.
    if (!toUnicode().Run(bytes, n, out, sizeof out, &outLen) || outLen != 2)
        return QChar(kReplacement);
    // The low byte comes first: GBK B0 A1 yields 4A 55, which is U+554A. The unsigned casts
    // prevent sign extension.
    return QChar(static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                       (static_cast<unsigned char>(out[1]) << 8)));
}

} // namespace

QChar SingleByteChar(std::uint8_t byte)
{
    if (byte < 0x80)
        return QChar(static_cast<char16_t>(byte));
    const char b = static_cast<char>(byte);
    return decode(&b, 1);
}

QChar DoubleByteChar(std::uint8_t lead, std::uint8_t trail)
{
    const char b[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    return decode(b, 2);
}

QByteArray CharBytes(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return QByteArray(1, static_cast<char>(u));
    const char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    char out[8];
    size_t outLen = 0;
    if (!fromUnicode().Run(in, 2, out, sizeof out, &outLen) || outLen == 0 || outLen > 2)
        return QByteArray(1, '?');
    return QByteArray(out, static_cast<qsizetype>(outLen));
}

// A character that GBK lacks also counts as single, because CharBytes returns "?" for it.
bool IsSingleByte(QChar ch) { return CharBytes(ch).size() == 1; }

QString DecodeSingleByteText(const std::uint8_t* p, int len)
{
    QString s;
    for (int i = 0; i < len && p[i] != 0; ++i)
        s.append(SingleByteChar(p[i]));
    return s;
}

QString DecodeMixedText(const std::uint8_t* p, int len, bool leadAloneAtEnd)
{
    QString s;
    int j = 0;
    // Zero is tested only where a character starts, so a zero in trail position is consumed with
    // its lead byte.
    while (j < len && p[j] != 0) {
        const bool lastByte = j == len - 1;
        if (p[j] < 0x80 || (lastByte && leadAloneAtEnd)) {
            s.append(p[j] < 0x80 ? QChar(static_cast<char16_t>(p[j])) : SingleByteChar(p[j]));
            ++j;
        } else {
            // With leadAloneAtEnd false, a lead in the last position reads p[len], so the caller
            // must have a readable byte there.
            s.append(DoubleByteChar(p[j], p[j + 1]));
            j += 2;
        }
    }
    return s;
}

QString DecodePairedText(const std::uint8_t* p, int len)
{
    QString s;
    // An odd last byte is ignored: with len 5, pairs start at 0 and 2 only.
    for (int j = 0; j + 1 < len && p[j] != 0; j += 2)
        s.append(DoubleByteChar(p[j], p[j + 1]));
    return s;
}

QByteArray EncodeText(const QString& text, int maxChars)
{
    QByteArray out;
    // The limit counts UTF-16 units, not bytes: 10 characters may give up to 20 bytes.
    const int n = std::min<int>(maxChars, static_cast<int>(text.size()));
    for (int i = 0; i < n; ++i)
        out.append(CharBytes(text.at(i)));
    return out;
}

} // namespace jc
