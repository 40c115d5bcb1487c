"""The browser's store fails and the game neither stops nor loses a row
unseen: a record the browser refuses, a transaction it aborts (a full
disk), a database it will not open, a database of a newer version or
without its store, a record whose timestamp is no date.  In each the game
goes on, one line under the game's frame tells the player, and the rows
are stored once the store works again.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_saves_failing.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys  # noqa: E402
from test_saves import SCORES, SETTINGS, store, stored, table_text  # noqa: E402

STORE_FAULTS = browser.page_script("store-faults.js")
CANNOT_KEEP = "Scores cannot be kept in this browser: "

# The line under the game's frame, or None while it is hidden.
SAVES_LINE = """
const line = document.getElementById('saves-line');
return line.hidden ? null : line.textContent;
"""

# Makes the game's folder's database as an older or newer game, or another
# program, might have left it: at a version, with the stores named, the
# table's record in the first.
MAKE_DATABASE = r"""
const [version, stores, text, done] = arguments;
const request = indexedDB.open('/munchor-vesper', version);
request.onupgradeneeded = () => {
  for (const name of stores) request.result.createObjectStore(name);
};
request.onerror = () => done('error: ' + request.error);
request.onsuccess = () => {
  const db = request.result;
  const transaction = db.transaction([stores[0]], 'readwrite');
  transaction.objectStore(stores[0]).put(
    {timestamp: new Date(), mode: 0o100644,
     contents: Uint8Array.from(text, (c) => c.charCodeAt(0))}, '/munchor-vesper/Munchor5.0.02.HishScores');
  transaction.oncomplete = () => { db.close(); done('made'); };
};
"""

# Gives a stored record a timestamp that is no date.
SPOIL_TIMESTAMP = r"""
const [path, done] = arguments;
const request = indexedDB.open('/munchor-vesper', 21);
request.onsuccess = () => {
  const db = request.result;
  const transaction = db.transaction(['FILE_DATA'], 'readwrite');
  const files = transaction.objectStore('FILE_DATA');
  const get = files.get(path);
  get.onsuccess = () => files.put(Object.assign(get.result, {timestamp: 'yesterday'}), path);
  transaction.oncomplete = () => { db.close(); done('spoiled'); };
};
"""

DATABASE_NAMES = """
const done = arguments[arguments.length - 1];
indexedDB.databases().then((all) => done(all.map((d) => d.name + ' ' + d.version)));
"""

NIL_TABLES = table_text([("Nil", 1, 0)] * 10)


class FailingStore(browser.BrowserTestCase):
    def faulty_browser(self):
        """A Chromium whose pages make IndexedDB fail as window.munchorStoreFault
        says, from before the game starts."""
        page = self.open_browser()
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": STORE_FAULTS})
        return page

    def before_the_game(self, page):
        """A page of the game's site without the game, to lay out the store
        before the game first opens it."""
        page.navigate(page.server.url(page="icon.png"))

    def start(self, page, fault=None):
        """Opens the game with the fault from its first step, and goes to
        the title."""
        page.open(**({"storefault": fault} if fault else {}))
        page.begin()
        journeys.through_start_pages(page)

    def line(self, page):
        return page.script(SAVES_LINE)

    def assert_line_below_the_frame(self, page):
        """The line stands clear of the game's frame."""
        frame, line = page.script(
            "return ['frame', 'saves-line'].map((id) => "
            "document.getElementById(id).getBoundingClientRect().toJSON());")
        self.assertLessEqual(frame["bottom"], line["top"] + 0.5, "the line is under the frame")

    def expect_errors(self, page, allowed):
        """The page's console errors, every one matching an allowed
        pattern; the page then counts as clean."""
        errors = page.console_errors()
        self.pages.remove(page)
        strays = [e for e in errors if not any(re.search(p, e) for p in allowed)]
        self.assertEqual([], strays, "unexpected console errors")
        return errors

    def change_table_shown(self, page):
        """On the High Scores screen: the table title, one step right (an
        option, whose save tries the tables again)."""
        page.hold("Up")
        page.hold("Right")

    def save_an_option(self, page, when):
        """From the title: Options, Game Speed one step (Normal to Fast),
        and waits until that is stored."""
        journeys.choose_on_title(page, "Options")
        page.wait_screen(journeys.OPTIONS)
        page.wait_frames(journeys.DEAF_FRAMES)
        page.hold("Down")
        page.hold("Right")
        page.wait_until(lambda p: stored(p, SETTINGS) == "1\n2\n1\n1\n64\n64\n",
                        "the options stored " + when)

    def test_a_refused_or_aborted_save_goes_on_tells_and_stores_the_row_later(self):
        # The fault, and when the row is stored once the store works: at the
        # next save (an option's), or at the next visit after a reload (the
        # row the failed save left counts as not saved).
        for fault, retry in (("put", "next save"), ("abort", "next visit")):
            with self.subTest(fault=fault, retry=retry):
                page = self.faulty_browser()
                self.before_the_game(page)
                store(page, SCORES, NIL_TABLES)
                self.start(page, fault)
                self.assertIsNone(self.line(page), "nothing said before a save")
                journeys.start_game(page)
                journeys.enter_name(page, "ann", frames=journeys.GAME_FRAMES)
                # The save after Enter failed: the game goes on, the page says why.
                page.wait_until(lambda p: self.line(p) is not None, "the line under the frame")
                page.wait_frames(journeys.DEAF_FRAMES)
                self.assertTrue(self.line(page).startswith(CANNOT_KEEP), self.line(page))
                self.assert_line_below_the_frame(page)
                self.assertNotIn("ann", stored(page, SCORES))
                page.script("window.munchorStoreFault = null;")
                if retry == "next save":
                    self.change_table_shown(page)
                else:  # the same page again, with the store working
                    page.open()
                    page.begin()
                page.wait_until(lambda p: "ann\n" in (stored(p, SCORES) or ""),
                                "the row stored at the " + retry)
                rows = stored(page, SCORES).split("\n")
                self.assertEqual(1, rows.count("ann"))
                page.wait_until(lambda p: self.line(p) is None, "no line once a save is stored")
                errors = self.expect_errors(page, [r"Could not save the high scores: .*I/O error",
                                                   r"Could not store the saved files in the browser",
                                                   r"The last game played is not kept: .*I/O error",
                                                   r"A row's replay is not kept: .*I/O error"])
                # The last game is tried once, not at every frame after it.
                self.assertLessEqual(
                    len([e for e in errors if "The last game played is not kept" in e]), 1)

    def test_a_database_that_will_not_open_is_told_and_tried_again(self):
        page = self.faulty_browser()
        self.start(page, "open")
        page.wait_until(lambda p: self.line(p) is not None, "the line under the frame")
        self.assertIn("the test refuses the database", self.line(page))
        page.script("window.munchorStoreFault = null;")
        self.save_an_option(page, "once the database opens")
        self.expect_errors(page, [r"Could not (read|store) the saved files in the browser: "
                                  r"SecurityError: the test refuses the database"])

    def test_a_database_the_game_cannot_use_is_set_aside_and_made_again(self):
        kept = table_text([("Old", 3, 3000)] * 10)
        cases = [
            # name, version, stores, what the new database keeps of it
            ("a newer version", 22, ["FILE_DATA"], kept),
            ("no store of files", 21, ["OTHER"], None),
        ]
        for name, version, stores, carried in cases:
            with self.subTest(name):
                page = self.faulty_browser()
                self.before_the_game(page)
                self.assertEqual("made", page.driver.execute_async_script(
                    MAKE_DATABASE, version, stores, kept))
                self.start(page)
                page.wait_until(lambda p: self.line(p) is not None, "the line under the frame")
                self.assertIn("set aside", self.line(page))
                self.assert_line_below_the_frame(page)
                self.assertEqual(carried, page.script(
                    "try { return new TextDecoder('latin1').decode("
                    "Module.FS.readFile(arguments[0])); } catch (e) { return null; }", SCORES),
                    "the records the game can use are carried over")
                self.save_an_option(page, "in the database made again")
                names = page.driver.execute_async_script(DATABASE_NAMES)
                self.assertIn("/munchor-vesper 21", names)
                self.assertTrue([n for n in names if n.startswith("/munchor-vesper set aside ")],
                                names)
                self.expect_errors(page, [r"could not be used \(.*\): they were set aside"])

    def test_a_record_whose_timestamp_is_no_date_is_set_aside(self):
        page = self.faulty_browser()
        self.before_the_game(page)
        store(page, SETTINGS, "1\n1\n1\n1\n64\n64\n")
        store(page, SCORES, NIL_TABLES)
        self.assertEqual("spoiled", page.driver.execute_async_script(SPOIL_TIMESTAMP, SETTINGS))
        self.start(page)
        page.wait_until(lambda p: self.line(p) is not None, "the line under the frame")
        self.assertIn("Munchor5.0.02.config", self.line(page))
        self.save_an_option(page, "over the spoiled record")
        page.wait_frames(journeys.DEAF_FRAMES)  # the game goes on
        self.assertEqual(NIL_TABLES, stored(page, SCORES))
        self.expect_errors(page, [r"could not be read \(.*\): they were set aside"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
