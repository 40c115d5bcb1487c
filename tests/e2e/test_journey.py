"""Whole journeys through the real program: first run, options that come
back in the next run, and games played to their end, with and without a
new high score."""
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import GameRun  # noqa: E402

DEFAULT_SETTINGS = "1\n1\n1\n1\n64\n64\n"
DEFAULT_ROWS = ["Zub+Ora", "10", "5000", "quorquorle", "9", "4000", "S.D.L.", "8", "3000",
                "Yib", "7", "2000", "You!", "6", "1000"]
MAP_WALL = (112, 144, 255)


def read_lines(path):
    with open(path, encoding="latin-1") as f:
        return f.read().split("\n")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="latin-1") as f:
        f.write(text)


def scores_text(mode0_rows, mode1_rows):
    lines = []
    for rows in (mode0_rows, mode1_rows):
        for name, level, score in rows:
            lines += [name, str(level), str(score)]
    return "\n".join(lines) + "\n"


def near(pixel, colour, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def mini_map_showing(image):
    """The play and game-over screens show the mini map at the bottom right."""
    return any(near(image.getpixel((x, y)), MAP_WALL)
               for x in range(501, 607, 4) for y in range(501, 607, 4))


def table_rows_showing(image):
    """The high-score table draws its row numbers at x 5, from y 170, 80
    apart; the second one is yellow whatever row blinks red."""
    return any(near(image.getpixel((x, y)), (255, 255, 0), 40)
               for x in range(5, 30) for y in range(252, 285))


PLAYING = ("PlayingGameScreen", "GameOverScreen")  # play, and the sequence after a lost life


def play_until_the_game_ends(run, limit=20000):
    """Steer at random (mostly up, towards the ghosts' home) until the game
    reports that the last life is lost and the staff roll has led to a
    menu screen; returns that screen (the name entry or the table)."""
    random.seed(7)
    run.assertScreen(*PLAYING)
    start = run.frame
    while run.screen in PLAYING:
        if run.frame - start > limit:
            raise AssertionError("the game did not end within %d frames" % limit)
        run.key(random.choice(["Up", "Up", "Up", "Left", "Right", "Down"]), hold=4)
    return run.wait_screen("NameInputScreen", "HighScoresScreen", frames=2)


class FirstRunAndOptions(unittest.TestCase):
    def test_first_run_writes_the_default_files(self):
        with GameRun() as run:
            run.start()
            run.to_title()
            run.screenshot("title")
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            with open(run.settings_file) as f:
                self.assertEqual(f.read(), DEFAULT_SETTINGS)
            self.assertEqual(read_lines(run.scores_file), DEFAULT_ROWS * 2 + [""])

    def test_options_changed_come_back_in_the_next_run(self):
        home = None
        with GameRun() as first:
            home = first.home
            first.start()
            first.to_title()
            first.keys("Down", "Return")          # Options
            first.wait_screen("OptionsScreen", frames=2)
            first.screenshot("options")
            first.keys("Right")                   # Game Mode: VozezaVodar -> Standard
            first.keys("Down", "Right")           # Game Speed: Normal -> Fast
            first.keys("Down", "Down", "Left")    # Display Background: On -> Off
            first.keys("Down", "Left")            # Music Volume: Medium -> Low
            first.wait_frames(2)
            first.screenshot("options-changed")
            first.key("Escape")
            self.assertEqual(first.wait_exit(), 0)
            settings = read_lines(first.settings_file)
            self.assertEqual(settings[:6], ["0", "2", "1", "0", "32", "64"])
            # The next run, in the same home, reads them and keeps them.
            with GameRun(home=home) as second:
                second.start()
                second.wait_for_output("EVERYTHING working...")
                second.wait_screen("ThankYouScreen")
                second.key("Escape")
                self.assertEqual(second.wait_exit(), 0)
                self.assertEqual(read_lines(second.settings_file)[:6], settings[:6])


class GamesToTheirEnd(unittest.TestCase):
    # Fast pace, background off (so the menus show on black), map on.
    SETTINGS = "1\n2\n1\n0\n0\n0\n"

    def start_game(self, run, table):
        write(run.settings_file, self.SETTINGS)
        write(run.scores_file, table)
        run.start()
        run.to_title()
        run.key("Return")                         # Start
        run.wait_screen("NewGameScreen", frames=2)
        run.screenshot("new-game")
        run.key("z")
        run.wait_screen("PlayingGameScreen", frames=2)
        run.wait_for_pixel(320, 320, (242, 182, 6), tolerance=60)  # Munchor in the middle
        self.assertTrue(mini_map_showing(run.screenshot("play")), "the map option is on")

    def test_the_whole_journey(self):
        """Thank-you page, splashes, title, options, a game to its end, name
        entry, the table, back to the title and out through Exit."""
        standard = [("Keep", 3, 50000)] * 5
        empty = [("", 0, 0)] * 5                  # any score ranks first
        with GameRun() as run:
            write(run.scores_file, scores_text(standard, empty))
            run.start()
            run.to_title()
            run.keys("Down", "Return")            # Options
            run.wait_screen("OptionsScreen", frames=2)
            run.keys("Down", "Right")             # Game Speed: Normal -> Fast
            run.keys("Down", "Down", "Left")      # Display Background: On -> Off
            run.keys("Down", "Left", "Down", "Left")  # both volumes: Medium -> Low
            run.keys("Down", "Return")            # Back
            run.wait_screen("TitleScreen", frames=2)
            self.assertTrue(near(run.screenshot("title-after-options").getpixel((5, 300)), (0, 0, 0)))
            run.key("Return")                     # Start
            run.wait_screen("NewGameScreen", frames=2)
            run.key("z")
            run.wait_screen("PlayingGameScreen", frames=2)
            run.wait_for_pixel(320, 320, (242, 182, 6), tolerance=60)
            self.assertEqual(play_until_the_game_ends(run), "NameInputScreen",
                             "an empty table takes any score")
            shot = run.screenshot("name-entry")
            self.assertFalse(table_rows_showing(shot), "expected the name entry, not the table")
            run.type("ace")
            run.key("Return")                     # done
            run.wait_screen("HighScoresScreen", frames=2)
            self.assertTrue(table_rows_showing(run.screenshot("high-scores-after-entry")))
            run.key("Return")                     # Back
            run.wait_screen("TitleScreen", frames=2)
            run.keys("Up", "Return")              # Exit, from Start
            self.assertEqual(run.wait_exit(), 0)

            settings = read_lines(run.settings_file)
            self.assertEqual(settings[:6], ["1", "2", "1", "0", "32", "32"])
            lines = read_lines(run.scores_file)
            self.assertEqual(lines[:15], ["Keep", "3", "50000"] * 5)  # the other mode untouched
            self.assertEqual(lines[15], "ace")
            self.assertGreater(int(lines[17]), 0)
            self.assertEqual(lines[18:30], ["", "0", "0"] * 4)

    def test_a_score_that_misses_the_table_leads_straight_to_it(self):
        best = [("Best", 99, 99999999)] * 5
        with GameRun() as run:
            self.start_game(run, scores_text(best, best))
            self.assertEqual(play_until_the_game_ends(run), "HighScoresScreen",
                             "a score below the table's last row skips the name entry")
            shot = run.screenshot("high-scores-missed")
            self.assertTrue(table_rows_showing(shot), "expected the high-score table")
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            self.assertEqual(read_lines(run.scores_file)[:30], ["Best", "99", "99999999"] * 10)


if __name__ == "__main__":
    unittest.main(verbosity=2)
