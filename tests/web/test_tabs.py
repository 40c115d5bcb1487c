"""Two tabs of the browser game at once, on the same stored table: each
plays a game and enters a name, and the table keeps both rows, as the
browser build merges at save time under the browser's own lock.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_tabs.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys  # noqa: E402
from test_saves import SCORES, store, stored, table_text  # noqa: E402
from test_unsaved_rows import LEFT  # noqa: E402
from test_kept_replays import row_part, stored_replays, table_row  # noqa: E402



class TwoTabs(browser.BrowserTestCase):
    def test_two_tabs_each_adding_a_score_keep_both(self):
        self.two_tabs_keep_both_rows(self.open_browser())

    def test_on_a_plain_http_host_two_tabs_each_adding_a_score_keep_both(self):
        """The same on a host where the tabs' lock is a record in IndexedDB."""
        server = browser.SiteServer(host="munchor.test")
        self.addCleanup(server.close)
        page = browser.Chromium(server)
        self.addCleanup(self.quit, page)
        self.two_tabs_keep_both_rows(page)
        self.assertFalse(page.script("return 'locks' in navigator;"))

    def two_tabs_keep_both_rows(self, page):
        # Tables of nobodies with no points: a game lost without a pellet
        # eaten still makes the first row.
        page.open()
        store(page, SCORES, table_text([("Nil", 1, 0)] * 10))
        first = page.driver.current_window_handle
        second = page.open_window()
        tabs = ((first, "ann"), (second, "bob"))
        # Both tabs read the table before either adds a row, then each
        # starts a game and leaves Munchor to the ghosts.
        for handle, _ in tabs:
            page.switch_window(handle)
            page.open()
            page.begin()
            journeys.through_start_pages(page)
            journeys.start_game(page)
        for handle, name in tabs:
            page.switch_window(handle)
            journeys.enter_name(page, name, frames=journeys.GAME_FRAMES)
        table = {}

        def both_stored(p):
            table["text"] = stored(p, SCORES) or ""
            return "ann" in table["text"] and "bob" in table["text"]
        page.wait_until(both_stored, "both names in the stored table")
        rows = table["text"].split("\n")
        self.assertEqual((1, 1), (rows.count("ann"), rows.count("bob")), table["text"])
        # Each row keeps the replay of the game that won it.
        parts = []
        for name in ("ann", "bob"):
            mode, level, score = table_row(table["text"], name)
            parts.append(row_part(mode, name, level, score))
        page.wait_until(lambda p: all(any(part in path for path in stored_replays(p))
                                      for part in parts), "both rows' replays stored")
        # The tab that saved last shows both.
        page.wait_until(lambda p: "ann" in p.script(
            "return new TextDecoder('latin1').decode(Module.FS.readFile(arguments[0]));", SCORES),
            "the second tab's table to hold the first tab's row")

    def test_on_a_plain_http_host_the_tabs_still_share_the_lock(self):
        """navigator.locks exists only in a secure context: served by name
        over plain http, the game's lock is a record in IndexedDB, which one
        tab holds while the other waits in vain, and has once it is let go."""
        server = browser.SiteServer(host="munchor.test")
        self.addCleanup(server.close)
        page = browser.Chromium(server)
        self.addCleanup(self.quit, page)
        page.open()
        self.assertEqual([False, False], page.script(
            "return [window.isSecureContext, 'locks' in navigator];"))
        first = page.driver.current_window_handle
        second = page.open_window()
        page.switch_window(second)
        page.open()
        page.wait_until(lambda p: p.script("return typeof MunchorSaves !== 'undefined';"),
                        "the game's saves to load")
        held = page.driver.execute_async_script(LOCK, 5000)
        self.assertGreaterEqual(held, 0, "a lock on a plain-http host")
        page.switch_window(first)
        page.wait_until(lambda p: p.script("return typeof MunchorSaves !== 'undefined';"),
                        "the game's saves to load")
        self.assertEqual(-1, page.driver.execute_async_script(LOCK, 300),
                         "the other tab holds it")
        page.switch_window(second)
        page.script("MunchorSaves.release(arguments[0]);", held)
        page.switch_window(first)
        self.assertGreaterEqual(page.driver.execute_async_script(LOCK, 5000), 0,
                                "had once the other tab let it go")

    def test_a_tab_held_up_past_its_lease_does_not_write_over_a_newer_table(self):
        """On a plain-http host the lock is a lease: tab A, held up inside
        its save (the table read, its write not yet made) until the lease
        ran out, loses the lock to tab B, which stores a row of its own; A's
        write is then refused, and A reads the table again and merges, so
        that both rows are kept once."""
        server = browser.SiteServer(host="munchor.test")
        self.addCleanup(server.close)
        page = browser.Chromium(server)
        self.addCleanup(self.quit, page, [r"Another tab took the saved files' lock",
                                          r"Another tab stored this tab's unsaved high-score rows",
                                          r"Could not save the high scores: .*I/O error"])
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": browser.page_script("hold-writes.js")})
        page.navigate(server.url(page="icon.png"))
        store(page, SCORES, table_text([("Nil", 1, 0)] * 10))
        page.script("localStorage.setItem(arguments[0], arguments[1]);",
                    LEFT + "a", "1\nann\n3\n450\n0\n")
        page.open(holdwrite=1, lease=1000)
        first = page.driver.current_window_handle
        page.wait_until(lambda p: p.script("return !!window.munchorWriteHeld;"),
                        "A's save held up inside the lock")
        self.assertNotIn("ann", stored(page, SCORES))
        page.open_window()
        page.navigate(server.url(page="icon.png"))
        page.script("localStorage.setItem(arguments[0], arguments[1]);",
                    LEFT + "b", "1\nbob\n3\n300\n0\n")
        page.open()
        page.wait_until(lambda p: "bob\n" in (stored(p, SCORES) or ""),
                        "B's row stored once A's lease ran out")
        page.switch_window(first)
        page.script("window.munchorLetWriteGo();")
        table = {}

        def both_stored(p):
            table["text"] = stored(p, SCORES) or ""
            return "ann\n" in table["text"] and "bob\n" in table["text"]
        page.wait_until(both_stored, "A's row merged into B's table")
        rows = table["text"].split("\n")
        self.assertEqual((1, 1, 8), (rows.count("ann"), rows.count("bob"), rows.count("Nil")),
                         table["text"])

    def test_a_file_one_tab_removed_is_not_stored_again_by_another(self):
        """Replays come and go with their rows: tab B removes one whose row
        was pushed off, and tab A, which had it from an earlier copy, no
        longer keeps it, nor stores it again at its next save."""
        page = self.open_browser()
        first = page.driver.current_window_handle
        page.open()
        wait_for_saves(page)
        self.assertGreaterEqual(page.driver.execute_async_script(WRITE, REPLAY, "game"), 0)
        page.open_window()
        page.open()
        wait_for_saves(page)
        self.assertEqual("game", stored_in_folder(page, REPLAY))
        self.assertGreaterEqual(page.driver.execute_async_script(WRITE, REPLAY, None), 0)
        self.assertIsNone(stored_in_folder(page, REPLAY), "removed from the store")
        page.switch_window(first)
        self.assertGreaterEqual(page.driver.execute_async_script(WRITE, OTHER, "next"), 0)
        self.assertEqual("next", stored_in_folder(page, OTHER))
        self.assertIsNone(stored_in_folder(page, REPLAY), "not stored again by the tab that had it")
        self.assertFalse(page.script("return Module.FS.analyzePath(arguments[0]).exists;", REPLAY),
                         "nor kept in its folder")

    def quit(self, page, allowed=()):
        errors = [e for e in page.console_errors()
                  if not any(re.search(pattern, e) for pattern in allowed)]
        page.quit()
        self.assertEqual([], errors, "the page logged errors")


# Takes the game's own folder lock from the page: the lock's id, or -1.
LOCK = """
const done = arguments[arguments.length - 1];
MunchorSaves.lock('/munchor-vesper/', true, arguments[0]).then(done);
"""

REPLAY = "/munchor-vesper/replays/row.replay"
OTHER = "/munchor-vesper/replays/other.replay"

# Under the game's own folder lock, as a save does: brings in what other
# tabs stored, writes the file (or removes it, for no text) and stores the
# folder.  The lock's id, or -1.
WRITE = """
const [path, text, done] = arguments;
MunchorSaves.lock('/munchor-vesper/', true, 5000).then(async (id) => {
  if (id < 0) return done(id);
  await MunchorSaves.pull();
  if (text === null) {
    Module.FS.unlink(path);
  } else {
    Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    Module.FS.writeFile(path, text);
  }
  await MunchorSaves.push();
  MunchorSaves.release(id);
  done(id);
});
"""

# A stored file of a folder inside the game's folder: its text, or None.
STORED_IN_FOLDER = """
const [path, done] = arguments;
const request = indexedDB.open('/munchor-vesper');
request.onsuccess = () => {
  const db = request.result;
  const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(path);
  get.onsuccess = () => {
    db.close();
    done(get.result ? new TextDecoder('latin1').decode(get.result.contents) : null);
  };
};
"""


def stored_in_folder(page, path):
    return page.driver.execute_async_script(STORED_IN_FOLDER, path)


def wait_for_saves(page):
    page.wait_until(lambda p: p.script("return typeof MunchorSaves !== 'undefined' && "
                                       "!!MunchorSaves.mount;"), "the game's saved files mounted")


if __name__ == "__main__":
    unittest.main(verbosity=2)
