#!/usr/bin/python3
"""Cuts the table's own font out of the system's Chinese font.

The table draws its text from the Mono face of WenQuanYi Zen Hei, whose Latin
letters and digits are half as wide as a Chinese character, as the table's
columns are laid out; the collection is a 17 MB file, and every character
drawn from it maps the pages around its glyph into the client. The cut keeps
the same glyphs, hinting and metrics for the characters a table draws:
printable ASCII, every non-ASCII character of the client's sources (its own
texts) and the GB2312 symbols and level-1 characters (the common characters
of the names, localities, titles and chat lines the server sends). A
character outside it still comes from the system font, which the client
falls back to.

Usage: cut_table_font.py SOURCE_FONT OUTPUT SOURCE_DIR...
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Jichuan Hei Mono"
# The face of the collection the cut is made from.
SOURCE_FACE = 1  # WenQuanYi Zen Hei Mono
SOURCE_SUFFIXES = (".cpp", ".h")


def source_characters(dirs):
    chars = set()
    for top in dirs:
        for root, _, files in os.walk(top):
            for name in files:
                if name.endswith(SOURCE_SUFFIXES):
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7F)
    return chars


def gb2312_characters():
    """Rows 1..9 (symbols, kana, Greek, Cyrillic, full-width forms) and
    16..55 (the level-1 characters) of GB2312."""
    chars = set()
    for row in list(range(1, 10)) + list(range(16, 56)):
        for cell in range(1, 95):
            try:
                chars.add(bytes([0xA0 + row, 0xA0 + cell]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    source, output, dirs = argv[1], argv[2], argv[3:]
    ascii_text = {chr(c) for c in range(0x20, 0x7F)}
    text = "".join(sorted(ascii_text | source_characters(dirs) | gb2312_characters()))

    font = TTFont(source, fontNumber=SOURCE_FACE, lazy=True, recalcTimestamp=False)
    options = subset.Options()
    options.hinting = True
    options.notdef_outline = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    # English, and the Chinese name, by which the system's rendering rules for
    # the collection match its faces: the cut is drawn as the face it comes from.
    options.name_languages = [0x409, 0x804]
    options.drop_tables += ["BDF", "FFTM"]  # bitmap-font and editor tables
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)

    # A family of its own: beside the full font, never taken for it.
    for record in font["name"].names:
        if record.langID != 0x409:
            continue
        if record.nameID in (1, 4, 16):
            record.string = FAMILY
        elif record.nameID == 6:
            record.string = FAMILY.replace(" ", "")
        elif record.nameID == 3:
            record.string = FAMILY + ": the table's characters of WenQuanYi Zen Hei Mono"

    # Whole or not at all: a client never opens half a font.
    font.save(output + ".tmp")
    os.replace(output + ".tmp", output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
