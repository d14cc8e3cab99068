#pragma once
// The system code page: GBK (the Simplified-Chinese double-byte code page),
// through iconv in both directions.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

namespace jc {

// The character of one byte: ASCII below 0x80; a byte that is no character
// on its own decodes to U+FFFD.
QChar SingleByteChar(std::uint8_t byte);
// The character of a lead and a trail byte; U+FFFD when GBK has none.
QChar DoubleByteChar(std::uint8_t lead, std::uint8_t trail);
// The code-page bytes of one character: one byte for a single-byte
// character, lead and trail for a double-byte one; "?" when GBK has none.
QByteArray CharBytes(QChar ch);
// True when the character is one byte in the code page.
bool IsSingleByte(QChar ch);

// Text decoders over a field of len bytes at p.
// Single-byte text: one character per byte, ending at the first 0 byte.
QString DecodeSingleByteText(const std::uint8_t* p, int len);
// Mixed double-byte text: a byte below 0x80 is one character, a byte of 0x80
// or more and the next byte one GBK character. Ends at the first 0 byte where
// a character would start. A lead byte in the field's last byte is taken
// alone when leadAloneAtEnd, else it takes the byte after the field.
QString DecodeMixedText(const std::uint8_t* p, int len, bool leadAloneAtEnd);
// Paired double-byte text: every character is two bytes; ends where the
// first byte of a pair is 0.
QString DecodePairedText(const std::uint8_t* p, int len);
// Outgoing text: each character as its code-page bytes, at most maxChars
// characters.
QByteArray EncodeText(const QString& text, int maxChars);

} // namespace jc
