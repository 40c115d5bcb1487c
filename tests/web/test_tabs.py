"""Two tabs of the browser game at once, on the same stored table: each
plays a game and enters a name, and the table keeps both rows, as the
browser build merges at save time under the browser's own lock.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_tabs.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys  # noqa: E402
from test_saves import SCORES, store, stored, table_text  # noqa: E402



class TwoTabs(browser.BrowserTestCase):
    def test_two_tabs_each_adding_a_score_keep_both(self):
        # Tables of nobodies with no points: a game lost without a pellet
        # eaten still makes the first row.
        page = self.open_browser()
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
        # The tab that saved last shows both.
        page.wait_until(lambda p: "ann" in p.script(
            "return new TextDecoder('latin1').decode(Module.FS.readFile(arguments[0]));", SCORES),
            "the second tab's table to hold the first tab's row")



if __name__ == "__main__":
    unittest.main(verbosity=2)
