"""Checks that web/site_fonts.py cuts the game's fonts down for the site
without changing a letter: every character a game text can hold keeps its
outline, advance, hinting and kerning; nothing else is kept.

Run with Debian's python:  /usr/bin/python3 -m unittest tests/data/test_site_fonts.py
"""

import itertools
import os
import subprocess
import sys
import tempfile
import unittest

from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "web", "site_fonts.py")
FONTS = {
    "game": "/usr/share/fonts/opentype/dosis/Dosis-Bold.otf",
    "message": "/usr/share/fonts/truetype/play/Play-Regular.ttf",
}
LATIN1 = range(0x100)


def outline(font, glyph):
    pen = RecordingPen()
    font.getGlyphSet()[glyph].draw(pen)
    return pen.value


def kerning(font, first, second):
    """The horizontal kern between two glyphs from GPOS pair adjustments
    (format 1 and 2), plus the legacy OpenType 'kern' table if any."""
    total = 0
    if "GPOS" in font:
        for lookup in font["GPOS"].table.LookupList.Lookup:
            for sub in lookup.SubTable:
                if lookup.LookupType == 9:
                    sub = sub.ExtSubTable
                if getattr(sub, "LookupType", lookup.LookupType) != 2:
                    continue
                total += pair_value(sub, font, first, second)
    if "kern" in font and font["kern"].version == 0:
        for table in font["kern"].kernTables:
            total += table.kernTable.get((first, second), 0)
    return total


def pair_value(sub, font, first, second):
    coverage = sub.Coverage.glyphs
    if first not in coverage:
        return 0
    if sub.Format == 1:
        for record in sub.PairSet[coverage.index(first)].PairValueRecord:
            if record.SecondGlyph == second:
                return getattr(record.Value1, "XAdvance", 0) or 0
        return 0
    class1 = sub.ClassDef1.classDefs.get(first, 0)
    class2 = sub.ClassDef2.classDefs.get(second, 0)
    value = sub.Class1Record[class1].Class2Record[class2].Value1
    return getattr(value, "XAdvance", 0) or 0


class SiteFontsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.made = {}
        args = []
        for name, source in FONTS.items():
            cls.made[name] = os.path.join(cls.folder.name, name + os.path.splitext(source)[1])
            args += [source, cls.made[name]]
        subprocess.run([sys.executable, TOOL] + args, check=True)
        cls.whole = {name: TTFont(source) for name, source in FONTS.items()}
        cls.cut = {name: TTFont(path) for name, path in cls.made.items()}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_latin1_letter_keeps_its_outline_and_advance(self):
        for name in FONTS:
            whole, cut = self.whole[name], self.cut[name]
            with self.subTest(font=name):
                whole_map, cut_map = whole.getBestCmap(), cut.getBestCmap()
                for code in LATIN1:
                    if code not in whole_map:
                        self.assertNotIn(code, cut_map)
                        continue
                    self.assertTrue(code in cut_map, "U+%04X lost" % code)
                    before, after = whole_map[code], cut_map[code]
                    self.assertEqual(outline(whole, before), outline(cut, after), "U+%04X's outline" % code)
                    self.assertEqual(whole["hmtx"][before], cut["hmtx"][after], "U+%04X's advance" % code)

    def test_nothing_beyond_latin1_is_kept(self):
        for name in FONTS:
            whole, cut = self.whole[name], self.cut[name]
            with self.subTest(font=name):
                beyond = [code for code in whole.getBestCmap() if code > 0xFF]
                self.assertTrue(beyond, "the whole font should have letters beyond Latin-1")
                self.assertFalse([code for code in cut.getBestCmap() if code > 0xFF])
                self.assertLess(os.path.getsize(cut.reader.file.name),
                                os.path.getsize(whole.reader.file.name) * 0.7)

    def test_hinting_and_vertical_metrics_are_kept(self):
        for name in FONTS:
            whole, cut = self.whole[name], self.cut[name]
            with self.subTest(font=name):
                for table in ("fpgm", "prep", "cvt ", "gasp"):
                    if table in whole:
                        self.assertIn(table, cut)
                        self.assertEqual(whole[table].compile(whole), cut[table].compile(cut), table)
                for field in ("ascent", "descent", "lineGap"):
                    self.assertEqual(getattr(whole["hhea"], field), getattr(cut["hhea"], field))
                self.assertEqual(whole["head"].unitsPerEm, cut["head"].unitsPerEm)

    def test_kerning_between_latin1_letters_is_kept(self):
        for name in FONTS:
            whole, cut = self.whole[name], self.cut[name]
            with self.subTest(font=name):
                whole_map, cut_map = whole.getBestCmap(), cut.getBestCmap()
                letters = [code for code in LATIN1 if code in whole_map and chr(code).isalnum()]
                self.assertEqual([], [chr(code) for code in letters if code not in cut_map], "letters lost")
                kerned = 0
                for a, b in itertools.product(letters, repeat=2):
                    before = kerning(whole, whole_map[a], whole_map[b])
                    kerned += before != 0
                    self.assertEqual(before, kerning(cut, cut_map[a], cut_map[b]),
                                     "the kern of %r%r" % (chr(a), chr(b)))
                if "GPOS" in whole:
                    self.assertGreater(kerned, 100, "the game font kerns its letters")

    def test_the_apple_kern_table_firefox_refuses_is_gone(self):
        self.assertEqual(1.0, self.whole["message"]["kern"].version)
        self.assertNotIn("kern", self.cut["message"])


if __name__ == "__main__":
    unittest.main()
