"""A replay watched in the browser: the page given replay= (a file of the
same site) or a file dropped on it plays the game kept there, from the
game-start page (after the first page, shown while the data comes) to the
game-over page, with a line above the frame that
says so and then that it has ended; an address of another site is refused
with a line, and the game starts as it always does.  A replay is the same
game in both builds: the desktop's short game plays here to the score,
level and frames the desktop's --verify finds in it, and a game played here
verifies on the desktop.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_replay_page.py'
(needs the site built by scripts/build-web.sh).
"""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402

# A short game played on the game's own maze maps (tests/e2e/test_replay.py).
SHORT_GAME = os.path.join(browser.SOURCE, "tests", "e2e", "short-game.mvr")
REPLAY = "short-game.mvr"
# The short game at its own pace, with room to spare.
REPLAY_FRAMES = 20000

# Run in the page: drops a file of the given bytes (base64) on the page, as
# a player drags one from elsewhere.
DROP = r"""
const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
const files = new DataTransfer();
files.items.add(new File([bytes], 'game.mvr'));
window.beforeTheDrop = true;
document.getElementById('canvas').dispatchEvent(
  new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
"""


def desktop_verify(path):
    """The desktop program's --verify of a file: (exit status, its line)."""
    build = os.environ["MUNCHOR_BUILD"]
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    done = subprocess.run([os.path.join(build, "munchor-vesper"), "--verify", path], cwd=build,
                          env=environment, capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout.strip()


def replay_line(page):
    return page.script("const l = document.getElementById('replay-line');"
                       "return l.hidden ? null : l.textContent;")


def screens_in_order(page):
    """The screens the game reported, each once where it began."""
    order = []
    for line in page.lines:
        screen = line.split()[1]
        if not order or order[-1] != screen:
            order.append(screen)
    return order


class ReplayPage(browser.BrowserTestCase):
    def open_site_with_replay(self):
        folder = tempfile.mkdtemp(prefix="munchor-replay-site-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(browser.SITE, folder, dirs_exist_ok=True)
        shutil.copyfile(SHORT_GAME, os.path.join(folder, REPLAY))
        server = browser.SiteServer(folder)
        self.addCleanup(server.close)
        page = browser.Chromium(server)
        self.addCleanup(page.close)
        self.pages.append(page)
        return page

    def test_a_replay_of_this_site_plays_to_its_game_over_page(self):
        page = self.open_site_with_replay()
        page.open(replay=REPLAY)
        self.assertTrue(replay_line(page).startswith("Watching a replay"))
        page.begin()
        page.wait_screen_within(j.DEATH, REPLAY_FRAMES)
        page.wait_until(lambda p: p.script("return !document.getElementById('ended').hidden;"),
                        "the replay to end")
        # The first page shows while the data comes, then the watched game.
        self.assertEqual([j.THANKS, j.NEW_GAME, j.PLAYING, j.DEATH], screens_in_order(page)[:4])
        self.assertEqual("The replay has ended.", replay_line(page))
        # The same game as on the desktop, to the frame.
        status, verified = desktop_verify(SHORT_GAME)
        self.assertEqual(0, status, verified)
        watched = [e["message"] for e in page.console_entries() if "watched: " in e["message"]]
        self.assertEqual(1, len(watched), watched)
        self.assertIn(verified.replace("verified: ", "watched: "), watched[0])

    def test_a_game_played_here_verifies_on_the_desktop(self):
        page = self.open_site_with_replay()
        page.open(seed=4242)
        page.begin()
        j.through_start_pages(page)
        j.start_game(page)
        # Left alone, Munchor loses his three lives.
        page.wait_screen_within(j.STAFF, j.GAME_FRAMES)
        kept = page.script(
            "const path = '/munchor-vesper/last.replay';"
            "if (!Module.FS.analyzePath(path).exists) return null;"
            "const bytes = Module.FS.readFile(path); let text = '';"
            "bytes.forEach((b) => { text += String.fromCharCode(b); }); return btoa(text);")
        self.assertIsNotNone(kept, "the game played here was not kept as the last replay")
        folder = tempfile.mkdtemp(prefix="munchor-browser-replay-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "browser-game.mvr")
        with open(path, "wb") as f:
            f.write(base64.b64decode(kept))
        status, verified = desktop_verify(path)
        self.assertEqual(0, status, verified)
        self.assertRegex(verified, r"^verified: score \d+, level \d+, \d+ frames$")

    def test_a_file_dropped_on_the_page_is_watched(self):
        page = self.open_site_with_replay()
        page.open()
        page.begin()
        page.wait_screen(j.THANKS)
        with open(SHORT_GAME, "rb") as f:
            page.script(DROP, base64.b64encode(f.read()).decode())
        page.wait_until(lambda p: not p.script("return !!window.beforeTheDrop;"),
                        "the page to load anew")
        page.lines = []
        self.assertTrue(replay_line(page).startswith("Watching a replay"))
        page.begin()
        page.wait_screen(j.PLAYING)
        self.assertEqual([j.THANKS, j.NEW_GAME, j.PLAYING], screens_in_order(page)[:3])

    def test_a_replay_of_another_site_is_refused(self):
        page = self.open_site_with_replay()
        page.open(replay="http://elsewhere.invalid/" + REPLAY)
        self.assertEqual("A replay is watched only from this site.", replay_line(page))
        page.begin()
        page.wait_screen(j.THANKS)


if __name__ == "__main__":
    unittest.main(verbosity=2)
