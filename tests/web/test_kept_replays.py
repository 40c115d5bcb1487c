"""The kept replays' list in the page around the canvas: its button shows
only while the game shows its high-score table; the list holds the replay
kept with the row a game just won and the last game, each with the mode,
speed, score and level its header holds; Watch on the row's replay plays
it from the start in the game, with the page's line saying so.  A file in
the replays folder that the game's reader does not take (cut short,
changed, too large, no replay at all), and a damaged last game, are left
out of the list, the rest of it as it was.  Esc closes the list and does
not reach the game.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_kept_replays.py'
(needs the site built by scripts/build-web.sh; MUNCHOR_SHOTS=<folder>
keeps a picture of the list).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402
import test_saves as saves  # noqa: E402

NAME = "kept"
FOLDER = "/munchor-vesper/replays"

BUTTON_SHOWN = "const b = document.getElementById('kept-open'); return !!b && !b.hidden;"
# The list's entries as shown: [game, mode, speed, score, level] each.
ENTRIES = """
const view = document.getElementById('kept-view');
if (!view || view.hidden) return null;
return Array.from(view.querySelectorAll('tbody tr')).map(
  (row) => Array.from(row.cells).slice(0, 5).map((c) => c.textContent));
"""
ROW_KEPT = """
try { return Module.FS.readdir(arguments[0]).some((name) => name.endsWith('.replay')); }
catch (e) { return false; }
"""
# Files beside the rows' replays that are no replay the game reads, each
# made from the row's own replay where it can be: the list leaves them out.
PLANT_DAMAGED = """
const folder = arguments[0];
const row = Module.FS.readdir(folder).find((name) => name.endsWith('.replay'));
const whole = Module.FS.readFile(folder + '/' + row);
const changed = whole.slice();
changed[changed.length >> 1] ^= 0x10;
const oversized = new Uint8Array((1 << 20) + 1);
oversized.set(whole);
const damaged = {
  'cut-short': new Uint8Array([77, 86, 82, 80, 1, 0, 3, 53]),
  'one-byte-changed': changed,
  'no-checksum': whole.slice(0, whole.length - 8),
  'larger-than-a-replay': oversized,
  'no-replay': new TextEncoder().encode('Nil 1 0\\n'),
};
Object.keys(damaged).forEach((name, at) => Module.FS.writeFile(
  folder + '/000000000000000' + at + '-' + name + '.replay', damaged[name]));
"""
# The last game's file with one byte changed.
DAMAGE_LAST_GAME = """
const bytes = Module.FS.readFile('/munchor-vesper/last.replay');
bytes[bytes.length >> 1] ^= 0x10;
Module.FS.writeFile('/munchor-vesper/last.replay', bytes);
"""
OPEN_LIST = "document.getElementById('kept-open').click();"
CLOSE_LIST = "document.querySelector('#kept-view .kept-close').click();"


def save_shot(page, name):
    folder = os.environ.get("MUNCHOR_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        page.driver.save_screenshot(os.path.join(folder, name + ".png"))


class KeptReplays(browser.BrowserTestCase):
    def test_a_won_row_is_listed_and_watched_from_the_table(self):
        page = self.open_browser()
        page.open()
        # A table of empty rows: any game wins one.
        saves.store(page, saves.SCORES, saves.table_text([("Nil", 1, 0)] * 10))
        page.driver.refresh()
        page.lines = []
        page.begin()
        j.through_start_pages(page)
        self.assertFalse(page.script(BUTTON_SHOWN), "the list's button shows on the title")
        j.start_game(page)
        self.assertFalse(page.script(BUTTON_SHOWN), "the list's button shows in play")
        # Left alone, Munchor loses his lives; the table of empty rows takes the game.
        j.enter_name(page, NAME, frames=j.GAME_FRAMES)
        page.wait_until(lambda p: p.script(BUTTON_SHOWN), "the list's button at the table")
        # The row's replay is saved with the row, once the folder's lock is had.
        page.wait_until(lambda p: p.script(ROW_KEPT, FOLDER), "the row's replay in its folder")
        page.script(PLANT_DAMAGED, FOLDER)

        page.script(OPEN_LIST)
        entries = page.script(ENTRIES)
        save_shot(page, "kept-replays")
        games = [entry[0] for entry in entries]
        self.assertEqual(["Table row", "Last game"], games, entries)
        row, last = entries
        # The row's replay is the game just played, the last game's too.
        self.assertEqual(row[1:], last[1:])
        self.assertIn(row[1], ("Standard", "Chasing"))
        self.assertIn(row[2], ("Slow", "Normal", "Fast"))
        self.assertRegex(row[3], r"^\d+$")
        self.assertRegex(row[4], r"^\d+$")
        # A damaged last game is left out too, the row's replay still listed.
        page.script(CLOSE_LIST)
        page.script(DAMAGE_LAST_GAME)
        page.script(OPEN_LIST)
        self.assertEqual([row], page.script(ENTRIES))
        # Keys while the list shows are the list's: Esc closes it, and the
        # game, which Esc would end, stays at its table.
        page.tap("Escape")
        self.assertIsNone(page.script(ENTRIES), "the list still shows after Esc")
        page.wait_frames(5)
        self.assertEqual(j.HIGH_SCORES, page.screen)
        self.assertTrue(page.script("return document.getElementById('ended').hidden;"))
        page.script(OPEN_LIST)

        page.script("window.beforeTheWatch = true;"
                    "document.querySelector('#kept-view tbody tr button').click();")
        page.wait_until(lambda p: not p.script("return !!window.beforeTheWatch;"),
                        "the page to load anew")
        page.lines = []
        line = page.script("const l = document.getElementById('replay-line');"
                           "return l.hidden ? null : l.textContent;")
        self.assertTrue(line and line.startswith("Watching a replay"), line)
        page.begin()
        page.wait_screen(j.PLAYING)
        self.assertFalse(page.script(BUTTON_SHOWN), "the list's button shows in a watched game")


if __name__ == "__main__":
    unittest.main(verbosity=2)
