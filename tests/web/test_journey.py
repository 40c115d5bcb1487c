"""The browser build in headless Chromium, as a player meets it: the cover
(whose click starts the sound), the start pages, the title, an option
changed, a game played with the arrow keys to its end, a name typed into
the high-score table and the table shown; and clicks at the enlarged
place of a button at two window sizes.  Every step waits on the game's
report; no page may log an error.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402

# A seed whose ghosts leave Munchor's way through the maze alone until its
# first power pellet, with taps up to ten frames early or late.
JOURNEY_SEED = 1
NAME = "webby"
# Seconds: a sound started that is longer than this is music (the longest
# sound effect lasts 2.3 s; the tracks last minutes).
MUSIC_AT_LEAST = 10


def saved_scores(page):
    """The high-score file as the game wrote it in the page's file system
    (None when it has not been written)."""
    return page.script("""
        try { return new TextDecoder('latin1').decode(
                  Module.FS.readFile('/munchor-vesper/Munchor5.0.02.HishScores')); }
        catch (e) { return null; }""")


class ChromiumJourneyTest(browser.BrowserTestCase):
    def test_whole_journey(self):
        page = self.open_browser()
        page.open(seed=JOURNEY_SEED)
        self.assertNotIn("running", page.audio_states(), "sound before the cover was clicked")
        page.begin()
        page.wait_until(lambda p: "running" in p.audio_states(), "sound to start")

        j.through_start_pages(page)
        # The title music: far longer than any sound effect.
        page.wait_until(lambda p: max(p.sounds_started(), default=0) > MUSIC_AT_LEAST,
                        "the title music to play")

        # Options: the "Standard" mode (ghosts wander, they do not chase)
        # and the "Fast" pace; then Back, two lines up from the pace.
        for _ in range(j.TITLE_BUTTONS.index("Options")):
            page.hold("Down")
        page.tap("Enter")
        page.wait_screen(j.OPTIONS)
        page.wait_frames(5)
        before = page.canvas_image()
        page.hold("Right")
        page.hold("Down")
        page.hold("Right")
        self.assertNotEqual(before.tobytes(), page.canvas_image().tobytes(),
                            "the options page did not change")
        j.back_to_title(page, ups=2)

        j.start_game(page)
        start = page.frame
        for arrow, frames in j.MAZE_ROUTE:
            page.tap(arrow)
            if frames:
                page.wait_frames(frames)
            self.assertEqual(j.PLAYING, page.screen,
                             "caught at frame %d of the game" % (page.frame - start))

        # Left alone, Munchor loses his three lives; the staff roll follows
        # and then, for a score that beats the table, the name input.
        j.enter_name(page, NAME, frames=j.GAME_FRAMES)
        page.wait_frames(10)
        scores = saved_scores(page)
        self.assertIsNotNone(scores, "no high-score file was written")
        self.assertIn(NAME, scores)

    def test_click_at_enlarged_button_at_two_window_sizes(self):
        # The canvas fills the smaller side of the window: about 600 and
        # 1100 pixels here, so the frame is drawn smaller and larger than 640.
        page = self.open_browser(width=720, height=600)
        page.open()
        page.begin()
        j.through_start_pages(page)
        for width, height in ((720, 600), (1300, 1100)):
            with self.subTest(size=(width, height)):
                page.set_window_size(width, height)
                page.wait_frames(2)
                left, top, side, _ = page.canvas_rect()
                self.assertNotAlmostEqual(side, browser.FRAME_SIZE, delta=20)
                x, y = j.title_button_centre("High Scores")
                if side > browser.FRAME_SIZE:
                    # At the button's place in the unscaled frame lies no
                    # button of the enlarged one: nothing is pressed.
                    page.pointer([("move", left + x, top + y), ("down",), ("up",)])
                    page.wait_frames(20)
                    self.assertEqual(j.TITLE, page.screen)
                page.click(x, y)
                page.wait_screen(j.HIGH_SCORES)
                page.wait_frames(5)
                page.tap("Enter")              # Back
                page.wait_screen(j.TITLE)
                page.wait_frames(5)


if __name__ == "__main__":
    unittest.main(verbosity=2)
