#!/usr/bin/python3
"""Cuts the game's font down to the characters it can show: printable ASCII (numbers, scores,
log-free captions) and every character of the shipped tables, whose localization table holds
all the Korean captions. Keeps the browser download small.

usage: subset-font.py FONT.ttf OUT.ttf TABLE.csv [TABLE.csv ...]
"""
import sys

from fontTools import subset


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    font_in, font_out, tables = argv[1], argv[2], argv[3:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("\u00b7\u2026\u2190\u2192\u00d7")  # separators and arrows captions may use
    for table in tables:
        with open(table, encoding="utf-8-sig") as f:
            chars.update(ch for ch in f.read() if ch.isprintable())
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # The hinting programs are 40 % of the subset; captions are drawn large on dense screens,
    # where unhinted outlines look the same.
    options.hinting = False
    font = subset.load_font(font_in, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    subset.save_font(font, font_out, options)
    print(f"{font_out}: {len(chars)} characters")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
