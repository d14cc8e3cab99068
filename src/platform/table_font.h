#pragma once
// The table's own font: the characters a table draws, cut at build time
// (resources/font/cut_table_font.py) from the Mono face of the system's
// Chinese font, whose Latin letters and digits are half as wide as a Chinese
// character, as the table's text columns are laid out, and kept beside the
// executable. Drawing from the small file keeps the 17 MB system font out of
// the client; a character the cut lacks still comes from the system font.
#include <QString>

namespace jc {

// The file's name beside the executable.
inline constexpr const char* kTableFontFile = "jichuan-hei.ttf";
// The families the windows name, which the cut draws.
inline constexpr const char* kTableFontFamilies[] = {"宋体", "黑体", "隶书"};
// The system's face the cut comes from: it draws what the cut lacks.
inline constexpr const char* kTableFontSource = "WenQuanYi Zen Hei Mono";

// Registers the font file and makes it the face of the families the windows
// name ("宋体", "黑体", "隶书"), the face it was cut from next; the
// application's default family keeps the face it resolves to now for its
// Latin text and metrics and takes its Chinese from the cut. False, and
// nothing changed, when the file is missing or no font. Before any text is
// laid out.
bool InstallTableFont(const QString& file);

} // namespace jc
