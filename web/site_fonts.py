#!/usr/bin/python3
"""The fonts the site packs: the game's two fonts cut down to what a text of
the game can hold, so that the first page's download is small.

The game's texts, typed names included, are Latin-1, one byte a character:
a font keeps the glyphs of code points 0 to 255 (with .notdef), their
outlines, hinting, kerning and every layout feature untouched, so each
letter is drawn exactly as from the whole font.  The message font's
Apple-style 'kern' table (version 1) goes too: Firefox's font checker
refuses it with a console error, and the desktop's SDL_ttf never reads it.

Usage: site_fonts.py FONT OUT [FONT OUT ...]
"""
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTFont

# Every character a one-byte text can hold.
LATIN1 = range(0x00, 0x100)


def site_font(source, out):
    font = TTFont(source)
    if "kern" in font and font["kern"].version == 1.0:
        del font["kern"]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = True
    options.hinting = True
    options.legacy_kern = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=LATIN1)
    subsetter.subset(font)
    font.save(out)


def main(args):
    # Tables the subsetter cannot cut (Apple's, FontForge's) are left out,
    # which it reports as a warning each time.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    if not args or len(args) % 2:
        sys.exit("usage: site_fonts.py FONT OUT [FONT OUT ...]")
    for source, out in zip(args[::2], args[1::2]):
        site_font(source, out)


if __name__ == "__main__":
    main(sys.argv[1:])
