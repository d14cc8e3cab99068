#pragma once
// Byte helpers of the scripted server: hex in and out, and the text
// encodings a scenario may write into a frame.
#include <QByteArray>
#include <QString>
#include <optional>

namespace jc::peer {

enum class TextEncoding {
    Gbk,     // the Simplified-Chinese double-byte code page (ASCII stays one byte)
    Paired,  // GBK where every character must take two bytes
    Latin1,  // one byte per character, U+0000..U+00FF only
};

// The bytes of text in the encoding, or nullopt when a character has no
// code there (or, for Paired, is a single byte).
std::optional<QByteArray> EncodeText(const QString& text, TextEncoding encoding);

// Hex digits, two per byte, no separators ("0a1B"); nullopt when malformed.
std::optional<QByteArray> ParseHex(const QString& hex);

// Lower-case hex, two digits per byte, no separators.
QString ToHex(const QByteArray& bytes);

} // namespace jc::peer
