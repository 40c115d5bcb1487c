"""Replays end to end: --replay plays the short game kept beside this file
(short-game.mvr, played on the game's own maze maps) in the window from
the game-start page on; Space holds it and lets it go again, Esc ends it,
the right arrow speeds it to its end, where the program ends by itself;
and nothing is ever saved.  --verify checks the same file without any
display and answers one line, as it does for a damaged file."""
import os
import subprocess
import sys
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(__file__))
from harness import BUILD, PROGRAM, GameRun  # noqa: E402

SHORT_GAME = os.path.join(os.path.dirname(os.path.abspath(__file__)), "short-game.mvr")


def saved_files(run):
    """Every file the run's home holds."""
    return [os.path.join(folder, name) for folder, _, names in os.walk(run.home) for name in names]


def verify(path):
    """--verify of a file, without a display."""
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    environment.pop("SDL_VIDEODRIVER", None)
    return subprocess.run([PROGRAM, "--verify", path], cwd=BUILD, env=environment,
                          capture_output=True, text=True, timeout=60)


def same_picture(a, b):
    return ImageChops.difference(a, b).getbbox() is None


class WatchReplay(unittest.TestCase):
    def test_space_holds_the_game_and_esc_ends_it(self):
        with GameRun(arguments=["--replay", SHORT_GAME]) as run:
            run.start()
            run.wait_screen("PlayingGameScreen", frames=10)
            self.assertEqual(["NewGameScreen", "PlayingGameScreen"], run.screens)
            run.tap("space")
            run.settle(3)
            held = run.screenshot("replay-held")
            run.settle(30)
            self.assertTrue(same_picture(held, run.screenshot()), "the held game moved on")
            run.tap("space")
            run.settle(30)
            self.assertFalse(same_picture(held, run.screenshot("replay-going")),
                             "the game did not go on after Space again")
            run.tap("Escape")
            self.assertEqual(0, run.wait_exit())
            run.read_report()
            self.assertTrue(run.exited)
            self.assertEqual([], saved_files(run))

    def test_plays_to_the_game_over_page_and_ends(self):
        with GameRun(arguments=["--replay", SHORT_GAME]) as run:
            run.start()
            run.wait_screen("PlayingGameScreen")
            for _ in range(3):  # 2, 4, then 8 times the pace
                run.key("Right")
            self.assertEqual(0, run.wait_exit(timeout=120))
            run.read_report()
            self.assertEqual(["NewGameScreen", "PlayingGameScreen", "GameOverScreen"],
                             run.screens[:3])
            self.assertEqual("StaffScreen", run.screen)
            self.assertEqual([], saved_files(run))
            # Watched at eight times the pace, the game comes out as its
            # check finds it.
            verified = verify(SHORT_GAME).stdout
            self.assertTrue(verified.startswith("verified: "), verified)
            self.assertIn(verified.replace("verified: ", "watched: "), run.stdout)

    def test_a_broken_file_gets_one_line_and_no_window(self):
        with GameRun(arguments=["--replay", os.path.join(BUILD, "no-such.mvr")]) as run:
            run.start(wait_window=False)
            self.assertEqual(2, run.wait_exit())
            self.assertEqual(1, len(run.stderr.splitlines()), run.stderr)
            self.assertIn("no-such.mvr: no such file", run.stderr)


class VerifyReplay(unittest.TestCase):

    def test_verifies_without_a_display(self):
        done = verify(SHORT_GAME)
        self.assertEqual(0, done.returncode, done.stdout + done.stderr)
        self.assertRegex(done.stdout, r"^verified: score \d+, level \d+, \d+ frames\n$")

    def test_a_damaged_file_gets_one_line(self):
        with open(SHORT_GAME, "rb") as f:
            data = bytearray(f.read())
        data[-20] ^= 1
        damaged = os.path.join(BUILD, "damaged-%d.mvr" % os.getpid())
        with open(damaged, "wb") as f:
            f.write(data)
        try:
            done = verify(damaged)
        finally:
            os.remove(damaged)
        self.assertEqual(2, done.returncode)
        self.assertEqual("the file is damaged (its checksum does not match)\n", done.stdout)


if __name__ == "__main__":
    unittest.main()
