"""Faithful pixels: the browser build shows the title, the options, the high
scores (of a table whose names have Latin-1 letters), the first how-to-play
page and a play frame exactly as the desktop build does at the same seed
after the same keys, apart from text, whose letters the browser draws
itself: in the game's fonts, on the desktop's lines (a line a pixel
higher or lower fails), with the desktop's letters, within a small
difference.

The desktop frames come from the desktop build under a private Xvfb at 24
bits, held frame by frame on its report (desktop.py); the browser's from
headless Chromium, captured in the very frame the report names.  Set
MUNCHOR_SHOTS to a folder to keep every frame and a difference picture.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import desktop  # noqa: E402
import frames  # noqa: E402
import journeys  # noqa: E402
from test_saves import SCORES, store, table_text  # noqa: E402

SEED = 20091
OTHER_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# Inside the text boxes, at most this share of pixels may be off by more
# than frames.BRIGHT_DIFFERENCE in a channel, and the mean difference must
# stay under a third of the one against other fonts.
TEXT_SHARE_LIMIT = 0.12
OTHER_FONTS_RATIO = 3.0
# In any stretch of a line (frames.STRETCH pixels wide), at most this share
# of pixels may be off once the stretch is at its best horizontal offset:
# the browser's anti-aliasing leaves up to 0.15, a wrong letter 0.25 and up.
LETTERS_OFF_LIMIT = 0.22
# The high-score table both builds start from: names with letters above
# 127, as a table saved by a Latin-1 desktop may hold.
TABLE = table_text([("Zoë", 10, 5000), ("Ñandú", 9, 4000), ("Øystein", 8, 3000),
                    ("Françoise", 7, 2000), ("Ægirß", 6, 1000)] * 2)


def desktop_frames(fonts=None):
    with desktop.DesktopGame(SEED, fonts=fonts, scores=TABLE.encode("latin-1")) as game:
        return journeys.visit_moments(game)


class FaithfulPixelsTest(unittest.TestCase):
    engine = "chromium"

    @classmethod
    def setUpClass(cls):
        browser.require_site()
        if not desktop.program_is_built():
            raise unittest.SkipTest("no desktop build at " + desktop.PROGRAM)
        cls.desktop = desktop_frames()
        cls.other_fonts = desktop_frames((OTHER_FONT, OTHER_FONT))
        with browser.SiteServer() as server, browser.ENGINES[cls.engine](server) as page:
            page.open()
            store(page, SCORES, TABLE)
            page.open(seed=SEED)
            page.begin()
            cls.browser = journeys.visit_moments(page)
            cls.console_errors = page.console_errors()
        cls.figures = {}
        for name, _, _ in journeys.MOMENTS:
            cls.figures[name] = frames.compare(cls.browser[name][1], cls.desktop[name][1],
                                               cls.other_fonts[name][1])
        shots = os.environ.get("MUNCHOR_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            for name, figures in cls.figures.items():
                cls.browser[name][1].save(os.path.join(shots, "web-%s-browser.png" % name))
                cls.desktop[name][1].save(os.path.join(shots, "web-%s-desktop.png" % name))
                frames.difference_picture(cls.browser[name][1], cls.desktop[name][1],
                                          figures["boxes"]).save(
                    os.path.join(shots, "web-%s-difference.png" % name))
        for name, figures in cls.figures.items():
            print("%-12s outside text: %d pixels; text: %.3f off, mean %.1f (other fonts %.1f);"
                  " %d lines moved; letters at most %.3f off"
                  % (name, figures["outside"], figures["text_share"], figures["text_mean"],
                     figures["other_fonts_mean"], len(figures["moved_lines"]),
                     max([share for _, share in figures["letters_off"]], default=0)))

    def test_every_text_box_found(self):
        # Each moment shows text; no boxes would mean the fonts were not swapped.
        for name, figures in self.figures.items():
            with self.subTest(name):
                self.assertTrue(figures["boxes"], "no text found on " + name)

    def test_identical_outside_text(self):
        for name, figures in self.figures.items():
            with self.subTest(name):
                self.assertEqual(0, figures["outside"],
                                 "%s: %d pixels differ outside the text" % (name, figures["outside"]))

    def test_text_in_the_game_fonts(self):
        for name, figures in self.figures.items():
            with self.subTest(name):
                self.assertLessEqual(figures["text_share"], TEXT_SHARE_LIMIT, name)
                self.assertLess(figures["text_mean"] * OTHER_FONTS_RATIO,
                                figures["other_fonts_mean"], name)

    def test_text_on_the_desktops_lines(self):
        for name, figures in self.figures.items():
            with self.subTest(name):
                moved = ["%s %d pixel(s) %s" % (box, abs(offset), "lower" if offset > 0 else "higher")
                         for box, offset in figures["moved_lines"]]
                self.assertEqual([], moved, "%s: text drawn off the desktop's lines" % name)

    def test_text_with_the_desktops_letters(self):
        for name, figures in self.figures.items():
            with self.subTest(name):
                wrong = ["%s (%.2f off)" % (box, share) for box, share in figures["letters_off"]
                         if share > LETTERS_OFF_LIMIT]
                self.assertEqual([], wrong, "%s: text whose letters are not the desktop's" % name)

    def test_no_console_error(self):
        self.assertEqual([], self.console_errors)


if __name__ == "__main__":
    unittest.main(verbosity=2)
