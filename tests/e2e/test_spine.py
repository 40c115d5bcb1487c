"""The program's spine end to end: the window, the start-up lines, the ways
out, and start-up failures."""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import CAPTION, GameRun  # noqa: E402

START_LINES = [
    "SDL (everything) initialized...",
    "SDL SetVideoMode initialized...",
    "SDL TTF initialized...",
    "SDL TTF (font1) initialized...",
    "SDL TTF (font2) initialized...",
    "Sprites initialized...",
    "Buttons initialized...",
    "SDL Mixer initialized...",
    "EVERYTHING working...",
]


def root_size():
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout
    width, height = out.split()
    return int(width), int(height)


class WindowAndWaysOut(unittest.TestCase):
    def test_window_caption_size_centre_and_escape(self):
        with GameRun() as run:
            run.start()
            run.wait_for_output("EVERYTHING working...")
            name = subprocess.run(["xdotool", "getwindowname", run.window],
                                  capture_output=True, text=True).stdout.strip()
            self.assertEqual(name, CAPTION)
            x, y, w, h = run.geometry()
            self.assertEqual((w, h), (640, 640))
            width, height = root_size()
            self.assertLessEqual(abs(x - (width - 640) // 2), 1)
            self.assertLessEqual(abs(y - (height - 640) // 2), 1)

            run.wait_started()
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            lines = [line for line in run.stdout.splitlines() if line in START_LINES]
            self.assertEqual(lines, START_LINES)
            self.assertNotIn("Joystick 1 initialized...", run.stdout)
            # A normal exit saves both files.
            self.assertTrue(os.path.exists(run.settings_file))
            self.assertTrue(os.path.exists(run.scores_file))

    def test_close_box_ends_the_program(self):
        with GameRun() as run:
            run.start()
            run.wait_for_output("EVERYTHING working...")
            run.wait_started()
            run.close_window()
            self.assertEqual(run.wait_exit(), 0)

    def test_without_an_audio_device_the_game_runs_silent(self):
        with GameRun(environment={"SDL_AUDIODRIVER": "no-such-driver"}) as run:
            run.start()
            run.wait_for_output("EVERYTHING working...")
            run.wait_started()
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            self.assertIn("Mix_OpenAudio: ", run.stderr)
            self.assertNotIn("SDL Mixer initialized...", run.stdout)


class StartUpFailures(unittest.TestCase):
    """A missing font, picture, button picture or tile picture ends start-up
    with its line and exit code -1, before anything is saved."""

    CASES = [
        ("data/fonts/Game_Font.font", "TTF_OpenFont: ", None),
        ("data/fonts/Autism_Screen_Font.font", "TTF_OpenFont: ", None),
        ("data/visuals/Pizza.gif", "Couldn't load data/visuals/Pizza.gif: ", "Could not load visuals"),
        ("data/visuals/Box_White.gif", "Couldn't load data/visuals/Box_White.gif: ", "Could not load visuals"),
        ("data/visuals/Button_Back_Selected.gif", "Couldn't load data/visuals/Button_Back_Selected.gif: ",
         "Could not load buttons"),
        ("data/visuals/Ghost_Eyes_LEFT.gif", "Couldn't load data/visuals/Ghost_Eyes_LEFT.gif: ",
         "Could not load tiles..."),
        ("data/boards/Level1_Return.bmp", "Couldn't load data/boards/Level1_Return.bmp: ", None),
    ]

    def test_missing_files(self):
        for hidden, line, final in self.CASES:
            with self.subTest(hidden=hidden), GameRun(hide=[hidden]) as run:
                run.start(wait_window=False)
                self.assertEqual(run.wait_exit(), 255)  # -1 from main
                self.assertIn(line, run.stderr)
                self.assertEqual(run.stderr.count("Couldn't load"), 0 if "TTF" in line else 1)
                if final:
                    self.assertIn(final, run.stderr)
                self.assertNotIn("EVERYTHING working...\n" if "TTF" in line else "never", run.stdout)
                self.assertFalse(os.path.exists(run.settings_file))
                self.assertFalse(os.path.exists(run.scores_file))

    def test_missing_sound_only_falls_silent(self):
        with GameRun(hide=["data/sounds/Piece_Drop.wav"]) as run:
            run.start()
            run.wait_for_output("EVERYTHING working...")
            run.wait_started()
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            self.assertIn("Couldn't load Sound: ", run.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
