"""The kept replays' list in the page around the canvas: its button shows
only while the game shows its high-score table; the list holds the replay
kept with the row a game just won and the last game, each with the mode,
speed, score and level its header holds; Watch on the row's replay plays
it from the start in the game, with the page's line saying so.  A file in
the replays folder that the game's reader does not take (cut short,
changed, too large, no replay at all), and a damaged last game, are left
out of the list, the rest of it as it was.  Esc closes the list and does
not reach the game.  A row kept in localStorage as its page was left (its
save refused) keeps its replay: the next page stores both, and the row it
pushes off the table takes its own replay with it.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_kept_replays.py'
(needs the site built by scripts/build-web.sh; MUNCHOR_SHOTS=<folder>
keeps a picture of the list).
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402
import test_saves as saves  # noqa: E402
from test_unsaved_rows import RECORDS  # noqa: E402
from test_saves_failing import STORE_FAULTS  # noqa: E402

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

# The game's folder's stored files under a folder: { path: first bytes }.
# With a path and bytes (a Latin-1 string), stores that file first, with
# its folder, as a tab of the game would.
STORED_UNDER = r"""
const [folder, path, bytes, done] = arguments;
const request = indexedDB.open('/munchor-vesper');
request.onsuccess = () => {
  const db = request.result;
  const transaction = db.transaction(['FILE_DATA'], path ? 'readwrite' : 'readonly');
  const store = transaction.objectStore('FILE_DATA');
  if (path) {
    store.put({timestamp: new Date(), mode: 0o40755}, folder);
    store.put({timestamp: new Date(), mode: 0o100644,
               contents: Uint8Array.from(bytes, (c) => c.charCodeAt(0))}, path);
  }
  const found = {};
  store.openCursor().onsuccess = (event) => {
    const cursor = event.target.result;
    if (!cursor) return;
    if (String(cursor.key).startsWith(folder + '/'))
      found[cursor.key] = String.fromCharCode(...cursor.value.contents.slice(0, 4));
    cursor.continue();
  };
  transaction.oncomplete = () => { db.close(); done(found); };
};
"""
REPLAY_MAGIC = "MVRP"


def stored_replays(page, plant=None, data=""):
    return page.driver.execute_async_script(STORED_UNDER, FOLDER, plant, data)


def row_part(mode, name, level, score):
    """The row's part of its replay file's name: FNV-1a, 64 bits, of the row."""
    hash_ = 14695981039346656037
    for byte in ("%d\n%s\n%d\n%d\n" % (mode, name, level, score)).encode("latin-1"):
        hash_ = ((hash_ ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % hash_


def table_row(text, name):
    """(mode, level, score) of the named row of a stored table's text."""
    lines = text.split("\n")
    at = lines.index(name)
    return (at // 3 // 5, int(lines[at + 1]), int(lines[at + 2]))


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

    def test_a_row_kept_as_its_page_was_left_keeps_its_replay(self):
        """A game's row whose save the store refused is kept in localStorage
        with its replay as the page is left; the next page stores the row
        and its replay, and the row it pushes off takes its replay along."""
        page = self.open_browser()
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": STORE_FAULTS})
        page.navigate(page.server.url(page="icon.png"))
        # Rows of no points, each its own: the game's row ranks first and
        # pushes the last of its mode off.  The last rows have replays.
        names = ["Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg", "Hh", "Ii", "Jj"]
        saves.store(page, saves.SCORES, saves.table_text([(n, 1, 0) for n in names]))
        last = {mode: FOLDER + "/%s-%016x.replay" % (row_part(mode, name, 1, 0), mode + 1)
                for mode, name in ((0, "Ee"), (1, "Jj"))}
        for path in last.values():
            stored_replays(page, path, REPLAY_MAGIC + "held")
        page.open(storefault="abort")
        page.begin()
        j.through_start_pages(page)
        j.start_game(page)
        j.enter_name(page, NAME, frames=j.GAME_FRAMES)
        page.wait_frames(j.DEAF_FRAMES)
        self.assertNotIn(NAME, saves.stored(page, saves.SCORES), "the failing store took the row")
        # Left (a new page of the game), the page keeps its row and replay.
        page.open()
        page.begin()
        table = {}

        def row_stored(p):
            table["text"] = saves.stored(p, saves.SCORES) or ""
            return NAME in table["text"].split("\n")
        page.wait_until(row_stored, "the kept row stored by the next page")
        mode, level, score = table_row(table["text"], NAME)
        pushed_off = ("Ee", "Jj")[mode]
        self.assertNotIn(pushed_off, table["text"].split("\n"), table["text"])
        ours = row_part(mode, NAME, level, score)

        def replays_settled(p):
            found = stored_replays(p)
            return any(ours in path for path in found) and last[mode] not in found
        page.wait_until(replays_settled, "the row's replay stored, the pushed-off row's gone")
        found = stored_replays(page)
        kept = [path for path in found if re.search("/%s-[0-9a-f]{16}\\.replay$" % ours, path)]
        self.assertEqual(1, len(kept), found)
        self.assertEqual(REPLAY_MAGIC, found[kept[0]], "the kept replay is a replay")
        self.assertIn(last[1 - mode], found, "the other mode's row keeps its replay")
        self.assertEqual({}, page.script(RECORDS), "nothing left kept in localStorage")
        # The failing store's own lines, said by the first page.
        self.pages.remove(page)
        strays = [e for e in page.console_errors() if not re.search(
            r"Could not (store|save) the (saved files|high scores)|is not kept", e)]
        self.assertEqual([], strays, "unexpected console errors")


if __name__ == "__main__":
    unittest.main(verbosity=2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
