"""The saved files against other programs and signals: a high-score row
that another program writes while the game runs survives the game's exit,
in the player's own folder and in the shared folder; SIGQUIT ends the game
at once, every time, and saves nothing; SIGTERM is a normal quit that
saves; the desktop writes no file until it exits, however the options
change; a pipe in place of a data file reads as a missing file."""
import os
import shutil
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import PROGRAM, GameRun, desktop_of, shared_folder_is_private, stop_display  # noqa: E402
from test_journey import play_until_the_game_ends, scores_text, write  # noqa: E402

DEFAULT_ROWS = ["Zub+Ora", "10", "5000", "quorquorle", "9", "4000", "S.D.L.", "8", "3000",
                "Yib", "7", "2000", "You!", "6", "1000"]


def read_lines(path):
    with open(path) as f:
        return f.read().split("\n")


class RowsOfOtherPrograms(unittest.TestCase):
    def check_row_survives(self, shared):
        with GameRun(shared=shared) as run:
            run.start()
            run.wait_for_output("EVERYTHING working...")
            # Another copy of the game saves its new row meanwhile.
            rows = ["Other", "12", "7777"] + DEFAULT_ROWS[:12] + DEFAULT_ROWS
            os.makedirs(os.path.dirname(run.scores_file), exist_ok=True)
            with open(run.scores_file, "w") as f:
                f.write("\n".join(rows) + "\n")
            written = os.stat(run.scores_file).st_ino
            run.wait_started()
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            self.assertEqual(os.stat(run.scores_file).st_ino, written, "a run that won no row leaves the file")
            self.assertEqual(read_lines(run.scores_file), rows + [""])
            own = os.path.join(run.home, ".local", "share", "munchor-vesper", "Munchor5.0.02.HishScores")
            self.assertEqual(os.path.exists(own), not shared)
            self.assertEqual(run.stderr.count("Could not save"), 0, run.stderr)
            self.assertEqual([n for n in os.listdir(os.path.dirname(run.scores_file))
                              if n.startswith(".munchor-save-")], [])

    def test_in_the_players_own_folder(self):
        self.check_row_survives(shared=False)

    @unittest.skipUnless(shared_folder_is_private(), "the program was built with the machine's shared folder")
    def test_in_the_shared_folder(self):
        self.check_row_survives(shared=True)


class Signals(unittest.TestCase):
    def test_quit_signal_ends_the_game_every_time(self):
        for attempt in range(6):
            with self.subTest(attempt=attempt), GameRun() as run:
                run.start()
                run.wait_for_output("EVERYTHING working...")
                # At different moments of the frame loop: as start-up
                # ends, then ever more of the game's frames later.
                run.wait_frames(4 * attempt)
                run.process.send_signal(signal.SIGQUIT)
                started = time.time()
                self.assertEqual(run.wait_exit(timeout=5), -signal.SIGQUIT)
                self.assertLess(time.time() - started, 5)
                self.assertFalse(os.path.exists(run.settings_file), "a killed run saves nothing")

    def test_terminate_signal_is_a_quit_that_saves(self):
        with GameRun() as run:
            run.start()
            run.wait_for_output("EVERYTHING working...")
            run.wait_started()
            run.process.send_signal(signal.SIGTERM)
            self.assertEqual(run.wait_exit(timeout=10), 0)
            self.assertTrue(os.path.exists(run.settings_file))
            self.assertTrue(os.path.exists(run.scores_file))


class SavedAtExitOnly(unittest.TestCase):
    def test_a_changed_option_is_written_at_the_exit_not_before(self):
        with GameRun() as run:
            run.start()
            run.to_title()
            run.keys("Down", "Return")            # Options
            run.wait_screen("OptionsScreen", frames=2)
            run.keys("Down", "Right")             # Game Speed: Normal -> Fast
            # As long again as a game that saves each change needs to save it.
            run.wait_frames(30)
            run.assertScreen("OptionsScreen")
            written = [os.path.relpath(os.path.join(folder, name), run.home)
                       for folder, _, names in os.walk(run.home) for name in names]
            self.assertEqual(written, [], "files written before the exit")
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            self.assertEqual(read_lines(run.settings_file)[1], "2", "the speed is saved at the exit")


class SessionEnds(unittest.TestCase):
    """A logout ends the game without a quit: SIGHUP, and the X server
    going away (Xlib then ends the program itself).  Either way the row the
    run won is kept, with the name typed so far."""

    FAST_SILENT = "1\n2\n1\n0\n0\n0\n"
    EMPTY_TABLE = scores_text([("", 0, 0)] * 5, [("", 0, 0)] * 5)  # any score ranks first

    def win_a_row(self, run):
        write(run.settings_file, self.FAST_SILENT)
        write(run.scores_file, self.EMPTY_TABLE)
        run.start()
        run.to_title()
        run.key("Return")                         # Start
        run.wait_screen("NewGameScreen", frames=2)
        run.key("z")
        run.wait_screen("PlayingGameScreen", frames=2)
        self.assertEqual(play_until_the_game_ends(run), "NameInputScreen")
        run.type("hu")

    def assert_row_kept(self, run):
        lines = read_lines(run.scores_file)
        self.assertEqual(lines[15], "hu", run.stderr)
        self.assertGreater(int(lines[17]), 0)
        run.read_report()
        self.assertTrue(run.exited, "the report says the files were saved")

    def test_hang_up_is_a_quit_that_saves(self):
        with GameRun() as run:
            self.win_a_row(run)
            run.process.send_signal(signal.SIGHUP)
            self.assertEqual(run.wait_exit(timeout=30), 0)
            self.assert_row_kept(run)

    def test_hang_up_under_nohup_leaves_the_game_running(self):
        # nohup starts the game with SIGHUP ignored: whoever did so wants the
        # game to outlive the terminal, so a hang-up changes nothing.
        with GameRun(program=shutil.which("nohup"), arguments=[PROGRAM]) as run:
            run.start()
            run.wait_started()
            run.process.send_signal(signal.SIGHUP)
            # A quit would end the game within a frame or two.
            run.wait_frames(30)
            self.assertIsNone(run.process.poll(), run.stderr)
            self.assertFalse(run.exited, "the report says the game went on")
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)

    def test_a_won_row_keeps_the_game_as_its_replay(self):
        # The game just played is kept twice: beside the table, named by the
        # row, and as the last game played; both are the replay file's bytes.
        with GameRun() as run:
            self.win_a_row(run)
            run.process.send_signal(signal.SIGTERM)
            self.assertEqual(run.wait_exit(timeout=30), 0)
            self.assert_row_kept(run)
            folder = os.path.dirname(run.scores_file)
            with open(os.path.join(folder, "last.replay"), "rb") as f:
                last = f.read()
            self.assertEqual(last[:4], b"MVRP")
            kept = os.listdir(os.path.join(folder, "replays"))
            self.assertEqual(len(kept), 1, kept)
            with open(os.path.join(folder, "replays", kept[0]), "rb") as f:
                self.assertEqual(f.read(), last)

    def test_the_x_server_going_away_keeps_the_row(self):
        with desktop_of((1280, 1024)) as desktop:
            with GameRun() as run:
                self.win_a_row(run)
                stop_display(desktop.server)
                self.assertEqual(run.wait_exit(timeout=30), 1, run.stderr)
                self.assertIn("XIO", run.stderr)
                self.assert_row_kept(run)


class PipesInPlaceOfDataFiles(unittest.TestCase):
    """A pipe where a font, picture or maze map should be ends start-up with
    the same lines as a missing file, instead of hanging in the open."""

    CASES = ["data/fonts/Game_Font.font", "data/visuals/Pizza.gif", "data/boards/Level1.bmp"]

    def run_without(self, **files):
        with GameRun(**files) as run:
            run.start(wait_window=False)
            code = run.wait_exit(timeout=20)
            return code, run.stderr

    def test_pipes_read_as_missing_files(self):
        for path in self.CASES:
            with self.subTest(path=path):
                missing = self.run_without(hide=[path])
                piped = self.run_without(pipes=[path])
                self.assertEqual(piped, missing)


    def test_a_pipe_for_the_icon_or_a_sound_leaves_the_game_running(self):
        with GameRun(pipes=["data/visuals/icon.bmp", "data/sounds/Piece_Drop.wav",
                            "data/music/Title_Music.ogg"]) as run:
            run.start()
            run.wait_for_output("EVERYTHING working...")
            run.wait_started()
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            self.assertIn("Couldn't load Sound: Couldn't open data/sounds/Piece_Drop.wav", run.stderr)
            self.assertIn("Couldn't load Music: Couldn't open 'data/music/Title_Music.ogg'", run.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
