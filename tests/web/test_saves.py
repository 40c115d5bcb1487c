"""The browser keeps the game's saved files: the options and the high-score
tables live in the page's IndexedDB, written as soon as they change, read
back after the browser has been closed and started again with the same
profile, and read through the game's own reader, so that a broken stored
table neither stops the game nor is made worse by an option's save.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_saves.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys  # noqa: E402

SAVE_FOLDER = "/munchor-vesper"
SETTINGS = SAVE_FOLDER + "/Munchor5.0.02.config"
SCORES = SAVE_FOLDER + "/Munchor5.0.02.HishScores"
DEFAULT_SETTINGS = "1\n1\n1\n1\n64\n64\n"

# Reads or writes one stored file as emscripten's IDBFS keeps it: a database
# named after the folder, one record per path.  The store is made when the
# page has none yet, as the game would make it.  The game's files are
# Latin-1: one byte a character.
STORE_SCRIPT = r"""
const [path, text, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const request = indexedDB.open(path.slice(0, path.lastIndexOf('/')), 21);
request.onupgradeneeded = () => {
  const store = request.result.createObjectStore('FILE_DATA');
  store.createIndex('timestamp', 'timestamp', {unique: false});
};
request.onerror = () => done('error: ' + request.error);
request.onsuccess = () => {
  const db = request.result;
  const write = text !== null;
  const transaction = db.transaction(['FILE_DATA'], write ? 'readwrite' : 'readonly');
  const store = transaction.objectStore('FILE_DATA');
  let answer = null;
  if (write) {
    store.put({timestamp: new Date(), mode: 0o100644,
               contents: Uint8Array.from(text, (c) => c.charCodeAt(0))}, path);
  } else {
    const get = store.get(path);
    get.onsuccess = () => {
      if (!get.result) return;
      answer = '';
      for (const byte of get.result.contents) answer += String.fromCharCode(byte);
    };
  }
  transaction.oncomplete = () => { db.close(); done(answer); };
  transaction.onerror = () => done('error: ' + transaction.error);
};
"""


def stored(page, path):
    """A stored file's text, or None."""
    return page.driver.execute_async_script(STORE_SCRIPT, path, None)


def store(page, path, text):
    """Stores a file as another tab of the game would have saved it."""
    page.driver.execute_async_script(STORE_SCRIPT, path, text)


def table_text(rows):
    return "".join("%s\n%d\n%d\n" % row for row in rows)


class BrowserSaves(browser.BrowserTestCase):
    def chromium_with_profile(self, server, profile):
        """A Chromium on a given profile folder, kept when it quits.  The
        stored files belong to the site's origin: the same server, the same
        port, each time."""
        with mock.patch.object(browser.tempfile, "mkdtemp", return_value=profile):
            page = browser.Chromium(server)
        self.addCleanup(self.quit, page)
        return page

    def quit(self, page):
        """Closes the browser, as a player does, once the page logged no error."""
        if getattr(page, "closed", False):
            return
        page.closed = True
        errors = page.console_errors()
        page.quit()
        self.assertEqual([], errors, "the page logged errors")

    def to_options(self, page):
        page.open()
        page.begin()
        journeys.through_start_pages(page)
        journeys.choose_on_title(page, "Options")
        page.wait_screen(journeys.OPTIONS)
        page.wait_frames(journeys.DEAF_FRAMES)

    def wait_stored(self, page, path, text):
        page.wait_until(lambda p: stored(p, path) == text, "%s to hold %r" % (path, text))

    def step_game_speed(self, page):
        """Down to Game Speed and one step right: Slow -> Normal -> Fast -> Slow."""
        page.hold("Down")
        page.hold("Right")

    def test_options_are_stored_at_once_and_outlive_the_browser(self):
        profile = tempfile.mkdtemp(prefix="munchor-web-saves-")
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)

        server = browser.SiteServer()
        self.addCleanup(server.close)

        first = self.chromium_with_profile(server, profile)
        self.to_options(first)
        self.assertIsNone(stored(first, SETTINGS), "nothing changed yet, nothing stored")
        self.step_game_speed(first)
        self.wait_stored(first, SETTINGS, "1\n2\n1\n1\n64\n64\n")
        self.quit(first)  # the browser closes without the game's exit

        second = self.chromium_with_profile(server, profile)
        self.to_options(second)
        self.assertEqual(stored(second, SETTINGS), "1\n2\n1\n1\n64\n64\n",
                         "the start kept the stored options")
        # Fast -> Slow shows that the game started from the stored Fast.
        self.step_game_speed(second)
        self.wait_stored(second, SETTINGS, "1\n0\n1\n1\n64\n64\n")
        self.quit(second)

    def test_a_stored_table_is_read_and_kept_by_an_options_save(self):
        page = self.open_browser()
        page.open()
        other = table_text([("Tab", 4, 7777)] * 5) + table_text([("Two", 2, 222)] * 5)
        store(page, SCORES, other)
        page.driver.refresh()
        page.lines = []
        page.begin()
        journeys.through_start_pages(page)
        self.assertEqual(page.script("return Module.FS.readFile(arguments[0], {encoding: 'utf8'});",
                                     SCORES), other, "the stored table reached the game's folder")
        journeys.choose_on_title(page, "Options")
        page.wait_screen(journeys.OPTIONS)
        page.wait_frames(journeys.DEAF_FRAMES)
        self.step_game_speed(page)
        self.wait_stored(page, SETTINGS, "1\n2\n1\n1\n64\n64\n")
        self.assertEqual(stored(page, SCORES), other)

    def test_a_broken_stored_table_leaves_the_game_running(self):
        cases = [
            ("a line far too long", "Eve\n9\n9999\n" + "7" * 70000 + "\n"),
            ("bytes that are no text", "\x00\xff\x01garbage\r\n-\n+\n"),
        ]
        for name, text in cases:
            with self.subTest(name):
                page = self.open_browser()
                page.open()
                store(page, SCORES, text)
                page.driver.refresh()
                page.lines = []
                page.begin()
                journeys.through_start_pages(page)
                journeys.choose_on_title(page, "High Scores")
                page.wait_screen(journeys.HIGH_SCORES)
                page.wait_frames(journeys.DEAF_FRAMES)
                # Left and right on the table title change the table shown,
                # an option: its save leaves the broken table as it is.
                page.hold("Up")
                page.hold("Right")
                self.wait_stored(page, SETTINGS, "0\n1\n1\n1\n64\n64\n")
                self.assertEqual(stored(page, SCORES), text)

    def test_a_reload_during_the_name_entry_keeps_the_row_as_typed(self):
        """The row is saved once the name is done; a page left before that
        keeps it, with the letters typed so far, as the desktop does when
        the player leaves the entry, and the next visit stores it once."""
        page = self.open_browser()
        page.open()
        store(page, SCORES, table_text([("Nil", 1, 0)] * 10))
        page.driver.refresh()
        page.lines = []
        page.begin()
        journeys.through_start_pages(page)
        journeys.start_game(page)
        page.wait_screen_within(journeys.NAME_INPUT, journeys.GAME_FRAMES)
        page.wait_frames(journeys.TYPING_FRAMES)
        for letter in "hu":
            page.tap(letter)
            page.wait_frames(journeys.TYPING_FRAMES)
        self.assertNotIn("hu\n", stored(page, SCORES), "not saved while it is typed")
        for visit in ("the next visit", "a visit after"):
            page.reload()
            page.begin()
            journeys.through_start_pages(page)
            journeys.choose_on_title(page, "High Scores")
            page.wait_screen(journeys.HIGH_SCORES)
            self.wait_stored_rows(page, visit)

    def wait_stored_rows(self, page, visit):
        table = {}

        def row_stored(p):
            table["text"] = stored(p, SCORES) or ""
            return "hu\n" in table["text"]
        page.wait_until(row_stored, "the row typed so far stored at " + visit)
        rows = table["text"].split("\n")
        self.assertEqual((1, 9), (rows.count("hu"), rows.count("Nil")),
                         "%s: the row once, in place of the last row of its table" % visit)
        self.assertEqual(table["text"], page.script(
            "return new TextDecoder('latin1').decode(Module.FS.readFile(arguments[0]));", SCORES),
            "the game shows the stored table")


if __name__ == "__main__":
    unittest.main(verbosity=2)
