"""Rows a page of the browser game kept in localStorage as it was left
(closed, reloaded or frozen before its row was stored) enter the stored
table exactly once and exactly as the game made them: a frozen page whose
rows another page took in does not store them again when it wakes, and a
record the game could not have written is refused, kept aside and said on
the page's line.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_unsaved_rows.py'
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
from test_saves_failing import SAVES_LINE, STORE_FAULTS  # noqa: E402

LEFT = "munchor-vesper rows left "
ASIDE = "munchor-vesper rows set aside "
NIL_TABLES = table_text([("Nil", 1, 0)] * 10)

# The page's records of rows left and set aside: { key: text }.
RECORDS = """
const found = {};
for (let i = 0; i < localStorage.length; i++) {
  const key = localStorage.key(i);
  if (key.startsWith('munchor-vesper rows ')) found[key] = localStorage.getItem(key);
}
return found;
"""


def rows_named(text, name):
    return (text or "").split("\n").count(name)


def to_game_speed(page):
    """From the title to the options' Game Speed line."""
    journeys.choose_on_title(page, "Options")
    page.wait_screen(journeys.OPTIONS)
    page.wait_frames(journeys.DEAF_FRAMES)
    page.hold("Down")


def wake(page, handle):
    """Back to the frozen page of that window, awake."""
    page.switch_window(handle)
    page.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})


class UnsavedRows(browser.BrowserTestCase):
    def faulty_browser(self):
        page = self.open_browser()
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": STORE_FAULTS})
        return page

    def before_the_game(self, page, records):
        """On a page of the site without the game: the stored table of
        nobodies and the records of rows pages left."""
        page.navigate(page.server.url(page="icon.png"))
        store(page, SCORES, NIL_TABLES)
        for key, text in records.items():
            page.script("localStorage.setItem(arguments[0], arguments[1]);", key, text)

    def start(self, page, **query):
        page.open(**query)
        page.begin()
        journeys.through_start_pages(page)

    def freeze_and_open_another(self, page):
        """Freezes this page (A) and opens page B of the game in another
        window once A has kept its rows as it froze: (A's window, B's)."""
        first = page.driver.current_window_handle
        page.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        second = page.open_window()
        page.navigate(page.server.url(page="icon.png"))
        page.wait_until(lambda p: set(p.script(RECORDS)) - {LEFT + "earlier"},
                        "A's rows kept as it froze")
        self.start(page)
        return first, second

    def expect_errors(self, page, allowed):
        errors = page.console_errors()
        self.pages.remove(page)
        strays = [e for e in errors if not any(re.search(p, e) for p in allowed)]
        self.assertEqual([], strays, "unexpected console errors")

    def test_records_the_game_cannot_have_written_are_set_aside_with_a_line(self):
        good = "1\nann\n3\n450\n0\n"
        refused = {
            # the page's key: the record's text, what the line says of it
            LEFT + "negative": ("1\nneg\n3\n-5\n0\n", "a score out of 0 to 2147483647"),
            LEFT + "level": ("0\n1\nbig\n99999\n450\n", "a level out of 0 to 255"),
            LEFT + "garbage": ("\x00\u263a garbage", "its last line is not ended"),
            LEFT + "long": ("1\nAbcdefghijklmnopqrs\n1\n10\n0\n", "a name the game cannot type"),
        }
        page = self.open_browser()
        records = {key: text for key, (text, _) in refused.items()}
        records[LEFT + "good"] = good
        self.before_the_game(page, records)
        self.start(page)
        page.wait_until(lambda p: rows_named(stored(p, SCORES), "ann") == 1,
                        "the good record's row stored")
        table = stored(page, SCORES)
        for name in ("neg", "big", "Abcdefghijklmnopqrs", "Abcdefghij"):
            self.assertNotIn(name, table, "a refused row stays out of the table")
        self.assertEqual(9, rows_named(table, "Nil"), table)
        kept = page.script(RECORDS)
        self.assertEqual({ASIDE + key[len(LEFT):]: text for key, (text, _) in refused.items()},
                         kept, "each refused record kept aside as it was, the good one taken")
        line = page.script(SAVES_LINE)
        self.assertIsNotNone(line, "the page says so")
        self.assertIn("set aside in localStorage", line)
        # Said once: the next visit finds nothing to refuse.
        page.open()
        page.begin()
        page.wait_frames(journeys.DEAF_FRAMES)
        self.assertIsNone(page.script(SAVES_LINE))
        self.assertEqual(table, stored(page, SCORES))
        self.expect_errors(page, [r"Rows a page of the game left could not be read \([^)]*(%s)\)"
                                  % "|".join(re.escape(why) for _, why in refused.values())])

    def test_a_frozen_pages_rows_taken_by_another_page_are_stored_once(self):
        """Page A cannot store its row (the store is full) and keeps it as it
        is frozen; the store works again and page B, opened meanwhile, takes
        the row in and stores it; A wakes and saves again (an option): the
        row is in the table once."""
        page = self.faulty_browser()
        self.before_the_game(page, {LEFT + "earlier": "1\nann\n3\n450\n0\n"})
        self.start(page, storefault="abort")
        # A took the row in but could not store it: it is A's to save, and
        # stays kept until a page stores it.
        page.wait_until(lambda p: p.script(SAVES_LINE) is not None, "A's failed save said")
        self.assertEqual([LEFT + "earlier"], list(page.script(RECORDS)))
        first, second = self.freeze_and_open_another(page)
        page.wait_until(lambda p: rows_named(stored(p, SCORES), "ann") == 1, "B stored A's row")
        wake(page, first)
        page.script("window.munchorStoreFault = null;")
        to_game_speed(page)
        page.hold("Right")
        page.wait_until(lambda p: stored(p, SETTINGS) == "1\n2\n1\n1\n64\n64\n",
                        "A's option stored")
        page.wait_frames(journeys.DEAF_FRAMES)
        table = stored(page, SCORES)
        self.assertEqual((1, 9), (rows_named(table, "ann"), rows_named(table, "Nil")), table)
        self.assertEqual({}, page.script(RECORDS))
        page.switch_window(second)
        page.wait_frames(2)
        self.expect_errors(page, [r"Could not save the high scores: .*I/O error",
                                  r"Could not store the saved files in the browser",
                                  r"Another tab stored this tab's unsaved high-score rows first"])

    def test_a_row_kept_by_a_page_frozen_inside_its_save_is_stored_once(self):
        """Page A takes a row in but cannot store it (the store is full);
        the store works again, and A is frozen inside its next save (its
        lock held, the table read), keeping the row as it freezes.  Page B,
        opened meanwhile, takes the kept row in but cannot save while A
        holds the lock.  A wakes and stores the row; B then saves again (an
        option): the row is in the table once, and no page keeps it."""
        page = self.faulty_browser()
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": browser.page_script("hold-writes.js")})
        self.before_the_game(page, {LEFT + "earlier": "1\nann\n3\n450\n0\n"})
        self.start(page, storefault="abort")
        page.wait_until(lambda p: p.script(SAVES_LINE) is not None, "A's failed save said")
        to_game_speed(page)
        page.script("window.munchorStoreFault = null; window.munchorHoldNextWrite();")
        page.key_down("Right")
        page.wait_until(lambda p: p.script("return !!window.munchorWriteHeld;"),
                        "A's save held inside the lock")
        page.key_up("Right")
        first, second = self.freeze_and_open_another(page)
        page.wait_until(lambda p: any("another tab of the game holds it" in e
                                      for e in p.console_errors()),
                        "B's save kept out by A's lock")
        self.assertNotIn("ann", stored(page, SCORES))
        wake(page, first)
        page.script("window.munchorLetWriteGo();")
        page.wait_until(lambda p: rows_named(stored(p, SCORES), "ann") == 1, "A stored its row")
        page.wait_until(lambda p: stored(p, SETTINGS) == "1\n2\n1\n1\n64\n64\n",
                        "A's option stored")
        page.switch_window(second)
        to_game_speed(page)
        page.hold("Right")
        page.hold("Right")
        page.wait_until(lambda p: stored(p, SETTINGS) not in (None, "1\n2\n1\n1\n64\n64\n"),
                        "B's option stored")
        page.wait_frames(journeys.DEAF_FRAMES)
        table = stored(page, SCORES)
        self.assertEqual((1, 9), (rows_named(table, "ann"), rows_named(table, "Nil")), table)
        self.assertEqual({}, page.script(RECORDS))
        self.expect_errors(page, [r"Could not save the high scores: .*(another tab|I/O error)",
                                  r"Could not store the saved files in the browser",
                                  r"Another tab stored this tab's unsaved high-score rows first"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
