#pragma once
// The table's own Chinese font: the characters a table draws, cut from the
// system's Chinese font at build time (resources/font/cut_table_font.py) and
// kept beside the executable. Drawing from the small file keeps the 17 MB
// system font out of the client; a character the cut lacks still comes from
// the system font.
#include <QString>

namespace jc {

// The file's name beside the executable.
inline constexpr const char* kTableFontFile = "jichuan-hei.ttf";

// Registers the font file and puts it first among the fall-backs of the
// families the windows name ("宋体", "隶书", "黑体") and of the application's
// default family; the family each of them resolves to now still draws the
// Latin text and gives the metrics. False, and nothing changed, when the file
// is missing or no font. Before any window is made.
bool InstallTableFont(const QString& file);

} // namespace jc
