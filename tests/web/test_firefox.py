"""The browser build in headless Firefox ESR: the cover lifts, the start
pages lead to the title, an arrow key moves the title's selection, a click
presses a button; the service worker keeps the site, which then opens and
plays with its server gone; and nothing is logged as an error.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402


class FirefoxTest(browser.BrowserTestCase):
    engine = "firefox"

    def test_title_keys_and_click(self):
        page = self.open_browser()
        page.open()
        page.begin()
        j.through_start_pages(page)

        # Enter on the first button would start a game; one Down first
        # makes it the options.
        page.hold("Down")
        page.tap("Enter")
        page.wait_until(lambda p: p.screen != j.TITLE, "the title to go")
        self.assertEqual(j.OPTIONS, page.screen)
        j.back_to_title(page, ups=1)

        page.click(*j.title_button_centre("High Scores"))
        page.wait_until(lambda p: p.screen != j.TITLE, "the title to go")
        self.assertEqual(j.HIGH_SCORES, page.screen)

    def test_offline_the_page_opens_and_plays(self):
        page = self.open_browser()
        page.open()
        page.wait_until(lambda p: p.script("return !!(window.munchorLoad && window.munchorLoad.whole);"),
                        "the whole download")
        page.wait_until(lambda p: p.script("return !!navigator.serviceWorker.controller;"),
                        "the service worker to control the page")
        page.server.close()
        page.open()
        page.begin()
        j.through_start_pages(page)
        self.assertTrue(page.script("return !!navigator.serviceWorker.controller;"))
        page.hold("Down")
        page.tap("Enter")
        page.wait_screen(j.OPTIONS)


if __name__ == "__main__":
    unittest.main(verbosity=2)
