/*
 * Turns the field tokens of a scenario into byte runs and uses those runs in both directions: to
 * build an outgoing frame and to check a received one. A token is split at its equals sign, its
 * value is encoded, and the result must end inside the frame before it becomes a patch. Building
 * and comparing index the frame without checks of their own, so they rely on those bounds. Bad
 * tokens end in an exception, while a code that cannot be read or a frame that differs comes back
 * as an optional.
 */
#include "frame_fields.h"

#include "frame_report.h"
#include "text_bytes.h"

#include <stdexcept>

namespace jc::peer {

namespace {

// Being noreturn, it lets callers go on to use a value after a failed check without a return of
// their own.
[[noreturn]] void fail(const QString& message) { throw std::invalid_argument(message.toStdString()); }

// Decimal or 0x hex, with an optional minus sign.
struct Integer {
    // The sign is kept apart so that the magnitude has all 64 bits: both 18446744073709551615 and
    // -9223372036854775808 can be held.
    bool negative = false;
    quint64 magnitude = 0;
};

std::optional<Integer> parseInteger(QString text)
{
    Integer n;
    if (text.startsWith(QLatin1Char('-'))) {
        n.negative = true;
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    // The sign and the 0x are already gone, so a sign here is a second one, as in "--5" or "0x-5".
    // Empty text covers "-" and "0x" alone.
    if (text.isEmpty() || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        return std::nullopt;
    bool ok = false;
    n.magnitude = text.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    return n;
}

// The number as width bytes of two's complement, little-endian unless bigEndian.
QByteArray integerBytes(const QString& label, const QString& text, int width, bool bigEndian)
{
    const std::optional<Integer> n = parseInteger(text);
    if (!n)
        fail(QStringLiteral("%1: '%2' is not a number").arg(label, text));
    const int bits = width * 8;
    // Shifting a 64-bit value by 64 is undefined, so the full width gets its own case.
    const quint64 maxUnsigned = bits == 64 ? ~quint64{0} : (quint64{1} << bits) - 1;
    const quint64 maxNegative = quint64{1} << (bits - 1);
    // Signed and unsigned ranges are both accepted: one byte takes -128..255, so -1 and 255 give
    // the same 0xFF.
    if (n->negative ? n->magnitude > maxNegative : n->magnitude > maxUnsigned)
        fail(QStringLiteral("%1: %2 does not fit %3 bytes").arg(label, text).arg(width));
    // Negation in unsigned arithmetic is well defined even for the largest magnitude. For -2 it
    // gives 0xFFFFFFFFFFFFFFFE, of which a u16 keeps FE FF.
    const quint64 raw = n->negative ? ~n->magnitude + 1 : n->magnitude;
    QByteArray out(width, '\0');
    // Takes the lowest byte first and picks its place by byte order: 0x4015 in two bytes becomes
    // 40 15 when bigEndian, else 15 40.
    for (int i = 0; i < width; ++i)
        out[bigEndian ? width - 1 - i : i] = static_cast<char>((raw >> (8 * i)) & 0xFF);
    return out;
}

int parseOffset(const QString& label, const QString& text)
{
    bool ok = false;
    // Offsets are decimal, unlike values: "0x10" is refused here.
    const int offset = text.toInt(&ok, 10);
    if (!ok || offset < 0 || offset >= jc::FrameSize)
        fail(QStringLiteral("%1: offset '%2' is not 0..%3").arg(label, text).arg(jc::FrameSize - 1));
    return offset;
}

// A quoted text with \" \\ \n \t escapes, then an optional encoding suffix.
QByteArray textBytes(const QString& label, const QString& value)
{
    if (!value.startsWith(QLatin1Char('"')))
        fail(QStringLiteral("%1: text must be in double quotes").arg(label));
    QString text;
    qsizetype i = 1;
    bool closed = false;
    // Leaves i just past the closing quote, where the suffix starts. An escaped quote does not
    // close the text, so "ab\" with nothing after it fails as unclosed.
    for (; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('"')) {
            closed = true;
            ++i;
            break;
        }
        // A backslash as the very last character has nothing to escape and is taken as it is; the
        // text then fails for want of a closing quote.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar e = value.at(++i);
            if (e == QLatin1Char('n'))
                text += QLatin1Char('\n');
            else if (e == QLatin1Char('t'))
                text += QLatin1Char('\t');
            else if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                text += e;
            else
                fail(QStringLiteral("%1: unknown escape \\%2").arg(label, e));
            continue;
        }
        text += c;
    }
    if (!closed)
        fail(QStringLiteral("%1: text has no closing quote").arg(label));

    // Everything after the closing quote counts as the suffix, so stray characters there are
    // reported as an unknown encoding.
    const QString suffix = value.mid(i);
    TextEncoding encoding = TextEncoding::Gbk;
    if (suffix == QLatin1String("latin1"))
        encoding = TextEncoding::Latin1;
    else if (suffix == QLatin1String("paired"))
        encoding = TextEncoding::Paired;
    else if (!suffix.isEmpty() && suffix != QLatin1String("gbk"))
        fail(QStringLiteral("%1: unknown encoding '%2' (gbk, paired or latin1)").arg(label, suffix));

    const std::optional<QByteArray> bytes = EncodeText(text, encoding);
    if (!bytes)
        fail(QStringLiteral("%1: \"%2\" cannot be written as %3")
                 .arg(label, text, suffix.isEmpty() ? QStringLiteral("gbk") : suffix));
    return *bytes;
}

struct HeaderField {
    const char* name;
    int offset;
    int width;
};

constexpr HeaderField kHeaderFields[] = {
    {"b5", 5, 1}, {"seat", 6, 1}, {"b7", 7, 1},
    {"v0", 8, 2}, {"v1", 10, 2},  {"v2", 12, 2}, {"v3", 14, 2},
};

struct NumberField {
    const char* kind;
    int width;
    bool bigEndian;
};

constexpr NumberField kNumberFields[] = {
    {"u8", 1, false}, {"u16", 2, false}, {"be16", 2, true}, {"u32", 4, false}, {"u64", 8, false},
};

} // namespace

std::optional<int> ParseCode(const QString& word)
{
    // Names are tried before numbers and must match exactly, case included. The length is passed
    // along, so the name needs no terminating zero.
    for (const jc::MessageSpec& m : jc::MessageCatalogue)
        if (word == QLatin1String(m.name.data(), static_cast<qsizetype>(m.name.size())))
            return m.code;
    const std::optional<Integer> n = parseInteger(word);
    // A code fills two bytes of the frame, hence the 0xFFFF limit. Any minus sign is refused, even
    // "-0".
    if (!n || n->negative || n->magnitude > 0xFFFF)
        return std::nullopt;
    return static_cast<int>(n->magnitude);
}

QString CodeName(int code)
{
    if (const jc::MessageSpec* m = jc::FindMessage(code))
        return QString::fromLatin1(m->name.data(), static_cast<qsizetype>(m->name.size()));
    // Decimal is a form that ParseCode reads back, so an unnamed code from a report can be used in
    // a scenario.
    return QString::number(code);
}

FramePatch ParseField(const QString& token)
{
    // The first equals sign splits the token, so text@16="a=b" keeps its second one in the value.
    // Position 0 means an empty name and is refused like a missing sign.
    const qsizetype eq = token.indexOf(QLatin1Char('='));
    if (eq <= 0)
        fail(QStringLiteral("'%1' is not a field (name=value)").arg(token));
    const QString key = token.left(eq);
    const QString value = token.mid(eq + 1);

    FramePatch patch;
    patch.label = key;
    const qsizetype at = key.indexOf(QLatin1Char('@'));
    if (at < 0) {
        for (const HeaderField& f : kHeaderFields) {
            if (key == QLatin1String(f.name)) {
                patch.offset = f.offset;
                // Header fields are big-endian, the order in which DescribeFrame reads them back.
                // For the one-byte fields the order makes no difference.
                patch.bytes = integerBytes(key, value, f.width, true);
                return patch;
            }
        }
        fail(QStringLiteral("unknown field '%1'").arg(key));
    }

    const QString kind = key.left(at);
    // "@OFF" or, for a text, "@OFF:WIDTH" (the field it must fit).
    const QString place = key.mid(at + 1);
    const qsizetype colon = place.indexOf(QLatin1Char(':'));
    // Without a colon the index is -1, and left(-1) returns the whole string, so both forms of the
    // place work here.
    patch.offset = parseOffset(key, place.left(colon));
    int width = 0;
    if (colon >= 0) {
        bool ok = false;
        width = place.mid(colon + 1).toInt(&ok, 10);
        if (kind != QLatin1String("text"))
            fail(QStringLiteral("%1: only a text takes a width").arg(key));
        // The declared field must fit as well as the text in it: text@270:2 ends exactly at 272
        // and passes, text@270:3 does not.
        if (!ok || width <= 0 || patch.offset + width > jc::FrameSize)
            fail(QStringLiteral("%1: width '%2' does not fit the frame").arg(key, place.mid(colon + 1)));
    }
    bool known = false;
    // The kinds in the table are distinct, so at most one entry matches and the loop needs no
    // break.
    for (const NumberField& f : kNumberFields) {
        if (kind == QLatin1String(f.kind)) {
            patch.bytes = integerBytes(key, value, f.width, f.bigEndian);
            known = true;
        }
    }
    if (kind == QLatin1String("bytes")) {
        const std::optional<QByteArray> bytes = ParseHex(value);
        if (!bytes || bytes->isEmpty())
            fail(QStringLiteral("%1: '%2' is not hex bytes").arg(key, value));
        patch.bytes = *bytes;
        known = true;
    } else if (kind == QLatin1String("zeros")) {
        bool ok = false;
        const int len = value.toInt(&ok, 10);
        if (!ok || len <= 0)
            fail(QStringLiteral("%1: '%2' is not a length").arg(key, value));
        patch.bytes = QByteArray(len, '\0');
        known = true;
    } else if (kind == QLatin1String("text")) {
        patch.bytes = textBytes(key, value);
        if (width > 0 && patch.bytes.size() > width)
            fail(QStringLiteral("%1: the text takes %2 bytes, more than its field").arg(key).arg(patch.bytes.size()));
        // A text that fills its field has no room for a 0 byte: with text@16:4, "abc" is
        // terminated and "abcd" is not.
        patch.terminated = width == 0 || patch.bytes.size() < width;
        known = true;
    }
    if (!known)
        fail(QStringLiteral("unknown field '%1'").arg(kind));
    // Checks every kind in one place, after encoding, because the size of bytes, zeros and text is
    // known only then. BuildFrame and FindMismatch depend on it to stay inside the frame.
    if (patch.offset + patch.bytes.size() > jc::FrameSize)
        fail(QStringLiteral("%1: %2 bytes run past the end of the frame")
                 .arg(key)
                 .arg(patch.bytes.size()));
    return patch;
}

jc::MsgFrame BuildFrame(int code, const std::vector<FramePatch>& patches)
{
    jc::MsgFrame frame{};
    frame[2] = static_cast<std::uint8_t>((code >> 8) & 0xFF);
    frame[3] = static_cast<std::uint8_t>(code & 0xFF);
    // Where patches overlap the later one wins, and a patch on bytes 2 or 3 replaces the code set
    // above.
    for (const FramePatch& p : patches)
        for (qsizetype i = 0; i < p.bytes.size(); ++i)
            frame[static_cast<size_t>(p.offset + i)] = static_cast<std::uint8_t>(p.bytes[i]);
    return frame;
}

int FrameCode(const jc::MsgFrame& frame) { return frame[2] * 256 + frame[3]; }

std::optional<QString> FindMismatch(const jc::MsgFrame& frame, const std::vector<FramePatch>& patches)
{
    const bool hide = IsLoginFrame(frame);
    for (const FramePatch& p : patches) {
        QByteArray wanted = p.bytes;
        // The 0 byte is added to a copy and compared like the rest. A text ending at the last byte
        // of the frame is compared without it, which keeps the read below in bounds.
        if (p.terminated && p.offset + wanted.size() < jc::FrameSize)
            wanted.append('\0');
        const QByteArray actual(reinterpret_cast<const char*>(frame.data()) + p.offset, wanted.size());
        // Both sides are masked alike, so a failed password check in a login frame names the field
        // without showing either value.
        if (actual != wanted)
            return QStringLiteral("%1 is %2, expected %3")
                .arg(p.label, MaskedHex(actual, p.offset, hide), MaskedHex(wanted, p.offset, hide));
    }
    return std::nullopt;
}

} // namespace jc::peer
