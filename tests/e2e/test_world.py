"""The desktop game and the world table: a game started with a ticket in
hand goes to a real munchor-world of the test's own once its pages are over
and its rank shows on standard output and in the window's title; a game the
table could not take waits in the player's folder and goes at the next run;
and a game without a table configured opens no network socket at all."""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import POLL, PROGRAM, GameRun  # noqa: E402
from test_journey import play_until_the_game_ends, scores_text, write  # noqa: E402
from world_table import RANK_LINE, WorldServer, free_port  # noqa: E402

# Standard mode at the fast pace, background off, music and sounds off.
SETTINGS = "0\n2\n1\n0\n0\n0\n"
WORLD_FILE = "Munchor5.0.02.world"
WAITING_FILE = "Munchor5.0.02.world.waiting"
BEST = [("Best", 99, 99999999)] * 5
EMPTY = [("", 0, 0)] * 5
TICKET_LINE = "World table: the ticket is in hand"
# The table re-plays the game before it answers.
ANSWER_SECONDS = 180


def config_folder(run):
    return os.path.dirname(run.settings_file)


def window_title(run):
    return subprocess.run(["xdotool", "getwindowname", run.window], capture_output=True,
                          text=True).stdout.strip()


def start_ticketed_game(run, table):
    """From the start to a game begun with the ticket in hand."""
    write(run.settings_file, SETTINGS)
    write(run.scores_file, table)
    run.start()
    run.to_title()
    run.key("Return")                         # Start
    run.wait_screen("NewGameScreen", frames=2)
    run.wait_for_output(TICKET_LINE, timeout=60)
    run.key("z")
    run.wait_screen("PlayingGameScreen", frames=2)


def wait_rank(test, run):
    """Waits for the table's answer on standard output: the rank's line
    (anything else the table says about the game fails at once)."""
    end = time.time() + ANSWER_SECONDS
    while True:
        answers = [line for line in run.stdout.splitlines()
                   if re.match(r"World table: (\d|refused|not sent|score)", line)]
        if answers:
            test.assertRegex(answers[-1], "^" + RANK_LINE + "$")
            return answers[-1]
        test.assertLess(time.time(), end, "no answer from the table:\n" + run.stdout)
        time.sleep(POLL)


class TicketedGames(unittest.TestCase):
    def test_a_game_goes_to_the_table_under_its_name(self):
        # A game that takes a row goes under the name typed for it, after
        # the name entry; one that takes none goes at once, under "Player".
        cases = [("misses the machine's table", BEST, "HighScoresScreen", None, "Player"),
                 ("takes a row", EMPTY, "NameInputScreen", "ace", "ace")]
        with WorldServer() as server:
            server.start()
            for case, table, after, typed, name in cases:
                with self.subTest(case), GameRun(arguments=["--world", server.url]) as run:
                    start_ticketed_game(run, scores_text(table, table))
                    self.assertEqual(play_until_the_game_ends(run), after)
                    if typed:
                        run.type(typed)
                        self.assertNotIn("World table: 1", run.stdout, "sent before the name")
                        run.key("Return")
                    line = wait_rank(self, run)
                    run.wait_frames(2)
                    self.assertIn(line, window_title(run))
                    run.screenshot("world-" + name)
                    rows = server.table("standard")
                    self.assertIn(name, [row["name"] for row in rows])
                    run.key("Escape")
                    self.assertEqual(run.wait_exit(), 0)
                    self.assertFalse(os.path.exists(os.path.join(config_folder(run), WAITING_FILE)))

    def test_a_game_the_table_missed_goes_at_the_next_run(self):
        with WorldServer() as server:
            server.start()
            home = tempfile.mkdtemp(prefix="munchor-world-home-")
            with GameRun(home=home) as run:
                # The address in the world file beside the options file.
                write(os.path.join(config_folder(run), WORLD_FILE), server.url + "\n")
                start_ticketed_game(run, scores_text(BEST, BEST))
                server.stop()
                play_until_the_game_ends(run)
                run.wait_for_output("World table: not sent", timeout=ANSWER_SECONDS)
                run.key("Escape")
                self.assertEqual(run.wait_exit(), 0)
                with open(os.path.join(config_folder(run), WAITING_FILE)) as f:
                    waiting = f.read().splitlines()
                self.assertEqual(len(waiting), 1)
                self.assertEqual(waiting[0].split("\t")[1:3], ["Player", "standard"])
            server.start()
            with GameRun(home=home) as run:
                run.start()
                line = wait_rank(self, run)
                run.wait_started()
                self.assertIn(line, window_title(run))
                self.assertIn("Player", [row["name"] for row in server.table("standard")])
                run.key("Escape")
                self.assertEqual(run.wait_exit(), 0)
                self.assertFalse(os.path.exists(os.path.join(config_folder(run), WAITING_FILE)))


class NoTableNoNetwork(unittest.TestCase):
    def test_only_a_configured_table_opens_a_network_socket(self):
        # Through the game-start page and into a game, under strace: the
        # game alone opens no Internet socket; the same run with a world
        # file does (the probe sees it).
        closed_port = "http://127.0.0.1:%d" % free_port()
        cases = [("no table", None, False), ("a world file", closed_port, True)]
        for case, address, opens in cases:
            with self.subTest(case):
                trace = tempfile.NamedTemporaryFile(prefix="munchor-trace-", delete=False).name
                arguments = ["-f", "-qq", "-e", "trace=socket", "-o", trace, PROGRAM]
                with GameRun(program="/usr/bin/strace", arguments=arguments) as run:
                    if address:
                        write(os.path.join(config_folder(run), WORLD_FILE), address + "\n")
                    write(run.settings_file, SETTINGS)
                    run.start()
                    run.to_title()
                    run.key("Return")
                    run.wait_screen("NewGameScreen", frames=30)
                    run.key("z")
                    run.wait_screen("PlayingGameScreen", frames=30)
                    run.key("Escape")
                    run.wait_exit()
                with open(trace) as f:
                    calls = f.read()
                os.unlink(trace)
                inet = re.findall(r"socket\(AF_INET6?,", calls)
                self.assertEqual(bool(inet), opens, calls[-2000:])


if __name__ == "__main__":
    unittest.main(verbosity=2)
