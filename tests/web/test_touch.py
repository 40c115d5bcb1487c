"""The game on a touch screen (Chromium's touch input through the DevTools
protocol): a tap clicks what it touches, a swipe is an arrow key in its main
direction and never a click where it started, and the hidden text field
that brings up the device's keyboard turns what is typed into key presses
while the game asks for a name, and lets go of the focus on other screens.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_touch.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys  # noqa: E402
from test_saves import SETTINGS, stored  # noqa: E402

# Far enough for a swipe on any page size, well inside the canvas.
SWIPE = 120
# A thumb's short flick, in CSS pixels of the page: still a swipe.
SHORT_SWIPE_CSS = 40


def touch(page, steps):
    """Touch events: ("start", x, y), ("move", x, y), ("end",) in frame pixels."""
    for step in steps:
        points = []
        if step[0] != "end":
            x, y = page.page_point(step[1], step[2])
            points = [{"x": x, "y": y, "id": 1}]
        page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touch" + step[0].capitalize(), "touchPoints": points})


def tap(page, x, y):
    page.new_reports()
    touch(page, [("start", x, y), ("end",)])
    page.wait_frames(6)


def swipe(page, x, y, dx, dy):
    page.new_reports()
    touch(page, [("start", x, y), ("move", x + dx / 2, y + dy / 2), ("move", x + dx, y + dy),
                 ("end",)])
    page.wait_frames(6)


class TouchScreen(browser.BrowserTestCase):
    def setUp(self):
        super().setUp()
        self.page = self.open_browser(touch=True)
        self.page.open()
        self.page.begin()
        journeys.through_start_pages(self.page)

    def test_a_swipe_steers_and_a_tap_clicks(self):
        page = self.page
        start_x, start_y = journeys.title_button_centre("Start")
        # A short flick down from the Start button: the selection moves to
        # Options and Start is not pressed.
        _, _, _, height = page.canvas_rect()
        swipe(page, start_x, start_y, 0, SHORT_SWIPE_CSS * browser.FRAME_SIZE / height)
        page.wait_frames(journeys.DEAF_FRAMES)
        self.assertEqual(page.screen, journeys.TITLE,
                         "a short swipe clicked a button instead of steering")
        page.tap("Enter")
        page.wait_screen(journeys.OPTIONS)
        page.wait_frames(journeys.DEAF_FRAMES)

        # On the options: down to Game Speed, right to Fast, each stored at once.
        swipe(page, 320, 320, 0, SWIPE)
        swipe(page, 200, 320, SWIPE, SWIPE // 4)   # mostly right
        page.wait_until(lambda p: stored(p, SETTINGS) == "1\n2\n1\n1\n64\n64\n", "Game Speed Fast")
        # A tap left of the middle on the Game Speed line steps it back.
        tap(page, 100, 170)
        page.wait_until(lambda p: stored(p, SETTINGS) == "1\n1\n1\n1\n64\n64\n", "Game Speed Normal")
        # A tap on the Back button leaves for the title.
        tap(page, 320, 612)
        page.wait_screen(journeys.TITLE)

    def test_the_name_field_types_keys_only_while_a_name_is_asked(self):
        page = self.page
        # The page is told the name entry shows (a listener put before the
        # touch layer's own rewrites the screen the report names), and
        # the keys the field sends are recorded on their way to the game.
        page.script("""
            window.pretendScreen = 'NameInputScreen';
            window.removeEventListener('munchor-report', MunchorTouch.onReport);
            window.addEventListener('munchor-report', function () {
              if (window.pretendScreen) Module.munchorScreen = window.pretendScreen;
            });
            window.addEventListener('munchor-report', MunchorTouch.onReport);
            window.typedKeys = [];
            const push = SDL.events.push;
            SDL.events.push = function (event) {
              if (event.type === 'keydown' || event.type === 'keyup')
                typedKeys.push(event.type + ' ' + event.keyCode);
              return push.apply(this, arguments);
            };""")
        page.wait_until(lambda p: p.script("return document.activeElement.id;") == "munchor-name-keys",
                        "the name field to take the focus")
        page.driver.execute_cdp_cmd("Input.insertText", {"text": "aB7"})
        expected = ["keydown 65", "keyup 65",
                    "keydown 16", "keydown 66", "keyup 66", "keyup 16",
                    "keydown 55", "keyup 55"]
        page.wait_until(lambda p: len(p.script("return typedKeys;")) >= len(expected),
                        "the typed keys")
        self.assertEqual(page.script("return typedKeys;"), expected)
        # Once another screen shows, the field lets the focus go.
        page.script("window.pretendScreen = null;")
        page.wait_until(lambda p: p.script("return document.activeElement.id;") != "munchor-name-keys",
                        "the name field to let the focus go")
        self.assertEqual(page.screen, journeys.TITLE)


if __name__ == "__main__":
    unittest.main(verbosity=2)
