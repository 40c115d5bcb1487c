"""The browser build and the world table, in headless Chromium against a
real munchor-world of the test's own: a site built with a table asks for a
ticket on the game-start page, a game played with it goes to the table after
its own pages and the rank shows under the frame; the "World table" view
lists the game with a Watch link to its replay (also at a phone's size); a
game the table could not be reached for is kept and sent when the page comes
back.  A site without a table makes no request to any table.
"""
import json
import os
import re
import shutil
import sys
import tempfile
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import browser  # noqa: E402
import journeys as j  # noqa: E402
from test_phone import PORTRAIT, as_phone  # noqa: E402
from world_table import RANK_LINE, WorldServer  # noqa: E402

NAME = "webby"
WAITING_KEY = "munchor-vesper world waiting"
# Chromium's line for a request the table was not there to answer.
REFUSED_CONNECTION = "ERR_CONNECTION_REFUSED"
# A whole game at its own pace on a loaded machine; its frames bound it first.
GAME_SECONDS = 900


def save_shot(page, name):
    folder = os.environ.get("MUNCHOR_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        page.driver.save_screenshot(os.path.join(folder, name + ".png"))


def world_line(page):
    return page.script("const l = document.getElementById('world-line');"
                       "return l && !l.hidden ? l.textContent : '';")


def wait_rank_line(page, what):
    """Waits for the table's rank under the frame; a failure names the
    line the page shows instead."""
    try:
        page.wait_until(lambda p: re.fullmatch(RANK_LINE, world_line(p)), what, timeout=240)
    except AssertionError as error:
        raise AssertionError("%s; the page's line: %r" % (error, world_line(page))) from None


def click_element(page, selector):
    """A real pointer's click in the middle of the element."""
    left, top, width, height = page.script(
        "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
        "return [r.left, r.top, r.width, r.height];", selector)
    page.pointer([("move", left + width / 2, top + height / 2), ("down",), ("up",)])


class WorldSite:
    """A copy of the built site whose world.json names a table of the
    test's own, served on a free port; the table lets that site's pages in."""

    def __init__(self, test):
        browser.require_site()
        self.folder = tempfile.mkdtemp(prefix="munchor-world-site-")
        test.addCleanup(shutil.rmtree, self.folder, True)
        shutil.copytree(browser.SITE, self.folder, dirs_exist_ok=True)
        self.server = browser.SiteServer(self.folder)
        test.addCleanup(self.server.close)
        self.world = WorldServer(["--site-origin", "http://127.0.0.1:%d" % self.server.port])
        test.addCleanup(self.world.close)
        with open(os.path.join(self.folder, "world.json"), "w") as f:
            json.dump({"server": self.world.url}, f)
        self.world.start()


def start_ticketed_game(page):
    """From a fresh page: the start pages, Start, the ticket in hand and the
    game playing.  The game runs at its own pace, not held frame by frame:
    the table refuses a game that came in faster than it can be played."""
    page.open(step=False)
    page.begin()
    j.through_start_pages(page)
    page.tap("Enter")
    page.wait_screen(j.NEW_GAME)
    page.wait_until(lambda p: p.script("return Module.munchorWorld.ticketHeld();"),
                    "the ticket to arrive")
    page.hold("z", 3)
    page.wait_screen(j.PLAYING)


def wait_past_staff_roll(page):
    """At the game's own pace: waits, within a whole game of its frames,
    until the reports name the staff roll and a page after it.  The roll
    shows for one frame only, which a look at the last report alone misses
    whenever the machine is slow to look."""
    page.new_reports()
    first = len(page.lines)
    limit = page.frame + j.GAME_FRAMES

    def past(p):
        screens = [line.split()[1] for line in p.lines[first:]]
        if j.STAFF in screens:
            return screens[-1] != j.STAFF
        if p.frame >= limit:
            raise AssertionError("the game did not reach %s within %d frames; last reports %s"
                                 % (j.STAFF, j.GAME_FRAMES, p.lines[-5:]))
        return False
    page.wait_until(past, "the staff roll and the page after it", timeout=GAME_SECONDS)


def finish_ticketed_game(test, page):
    """The game playing left alone to its end, then the name entry when the
    game took a row; nothing goes to the table before it.  Returns the name
    the game went under."""
    wait_past_staff_roll(page)
    if page.screen == j.NAME_INPUT:
        test.assertEqual("", world_line(page), "the game went before its name")
        j.enter_name(page, NAME)
        return NAME
    test.assertEqual(j.HIGH_SCORES, page.screen)
    return "Player"


class WorldTablePage(browser.BrowserTestCase):
    def test_a_ticketed_game_is_ranked_listed_and_watchable(self):
        site = WorldSite(self)
        page = browser.Chromium(site.server)
        self.addCleanup(page.close)
        self.pages.append(page)
        start_ticketed_game(page)
        name = finish_ticketed_game(self, page)
        wait_rank_line(page, "the table's rank under the frame")
        mode = re.fullmatch(RANK_LINE, world_line(page)).group(4).lower()
        save_shot(page, "web-world-line")

        # The view lists the game, its Watch link playing its replay.
        click_element(page, "#world-open")
        click_element(page, '#world-view [data-mode="%s"]' % mode)
        page.wait_until(lambda p: name in p.script(
            "return Array.from(document.querySelectorAll('#world-view tbody tr'))"
            ".map(r => r.cells[1].textContent);"), "the game's row in the view")
        save_shot(page, "web-world-view")
        row = next(r for r in site.world.table(mode) if r["name"] == name)
        link = page.script("return Array.from(document.querySelectorAll('#world-view tbody tr'))"
                           ".find(r => r.cells[1].textContent === arguments[0])"
                           ".querySelector('a').href;", name)
        replay = "%s/v1/replays/%s" % (site.world.url, row["replay"])
        self.assertEqual(replay, link)
        with urllib.request.urlopen(replay, timeout=30) as answer:
            self.assertGreater(len(answer.read()), 0)
        # A click watches it in the page, from the game-start page on.
        page.script("window.beforeTheWatch = true;")
        page.script("Array.from(document.querySelectorAll('#world-view tbody tr'))"
                    ".find(r => r.cells[1].textContent === arguments[0])"
                    ".querySelector('a').click();", name)
        page.wait_until(lambda p: not p.script("return !!window.beforeTheWatch;"),
                        "the page to load anew with the replay")
        page.lines = []
        page.wait_until(lambda p: (p.script("const l = document.getElementById('replay-line');"
                                            "return l && !l.hidden ? l.textContent : '';")
                                   or "").startswith("Watching a replay"),
                        "the line that a replay is watched")
        page.begin()
        page.wait_screen(j.PLAYING)

        # The same view at a phone's size.
        phone = browser.Chromium(site.server, touch=True)
        self.addCleanup(phone.close)
        self.pages.append(phone)
        as_phone(phone, PORTRAIT)
        phone.navigate(site.server.url())
        phone.wait_until(lambda p: p.script("return !!document.getElementById('world-open');"),
                         "the World table button")
        click_element(phone, "#world-open")
        click_element(phone, '#world-view [data-mode="%s"]' % mode)
        phone.wait_until(lambda p: p.script("return document.querySelectorAll("
                                            "'#world-view tbody tr').length > 0;"), "the rows")
        box = phone.script("const r = document.querySelector('#world-view .world-box')"
                           ".getBoundingClientRect(); return [r.left, r.right];")
        self.assertGreaterEqual(box[0], 0)
        self.assertLessEqual(box[1], PORTRAIT[0])
        save_shot(phone, "web-world-view-phone")

    def test_a_game_the_table_missed_goes_when_the_page_comes_back(self):
        site = WorldSite(self)
        page = browser.Chromium(site.server)
        self.addCleanup(page.close)
        start_ticketed_game(page)
        site.world.stop()
        finish_ticketed_game(self, page)
        page.wait_until(lambda p: "kept" in world_line(p), "the line that the game is kept")
        save_shot(page, "web-world-offline")
        self.assertEqual(1, len(json.loads(page.script(
            "return localStorage.getItem(arguments[0]);", WAITING_KEY))))
        site.world.start()
        page.navigate(site.server.url())
        wait_rank_line(page, "the kept game's rank")
        self.assertIsNone(page.script("return localStorage.getItem(arguments[0]);", WAITING_KEY))
        self.assertEqual([], [e for e in page.console_errors() if REFUSED_CONNECTION not in e])


class NoWorldTable(browser.BrowserTestCase):
    def test_a_site_without_a_table_asks_no_table(self):
        page = self.open_browser()
        page.open()
        page.begin()
        j.through_start_pages(page)
        j.start_game(page)
        page.wait_frames(60)
        asked = page.script("return performance.getEntriesByType('resource').map(e => e.name);")
        origin = "http://127.0.0.1:%d/" % page.server.port
        self.assertEqual([], [a for a in asked if not a.startswith(origin) or "/v1/" in a])
        self.assertFalse(page.script("return !!document.getElementById('world-open') || "
                                     "Module.munchorWorld.configured;"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
