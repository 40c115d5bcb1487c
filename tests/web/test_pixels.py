"""Faithful pixels: the browser build shows the title, the options, the high
scores, the first how-to-play page and a play frame exactly as the desktop
build does at the same seed after the same keys, apart from text, whose
letters the browser draws itself (in the game's fonts, within a small
difference).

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

SEED = 20091
OTHER_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# Inside the text boxes, at most this share of pixels may be off by more
# than frames.BRIGHT_DIFFERENCE in a channel, and the mean difference must
# stay under a third of the one against other fonts.
TEXT_SHARE_LIMIT = 0.12
OTHER_FONTS_RATIO = 3.0


def desktop_frames(fonts=None):
    with desktop.DesktopGame(SEED, fonts=fonts) as game:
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
            print("%-12s outside text: %d pixels; text: %.3f off, mean %.1f (other fonts %.1f)"
                  % (name, figures["outside"], figures["text_share"], figures["text_mean"],
                     figures["other_fonts_mean"]))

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

    def test_no_console_error(self):
        self.assertEqual([], self.console_errors)


if __name__ == "__main__":
    unittest.main(verbosity=2)
