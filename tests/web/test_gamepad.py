"""A gamepad as the first joystick: the page's navigator.getGamepads is a
fake that shows no gamepad when the game starts (as Chromium lists empty
slots, and as Firefox lists none at all) and one gamepad of the standard
layout once the test connects it, on the title.  Its left stick and its
direction pad (down, right and up) move through the menus, its first
button presses.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_gamepad.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys  # noqa: E402
from test_saves import SETTINGS, stored  # noqa: E402

FAKE_GAMEPADS = r"""
window.fakePads = %s;
// A snapshot at each call, as browsers give: a list kept too long goes stale.
navigator.getGamepads = function () {
  return window.fakePads.map((pad) => pad && JSON.parse(JSON.stringify(pad)));
};
window.connectFakePad = function () {
  const buttons = [];
  for (let i = 0; i < 17; i++) buttons.push({pressed: false, touched: false, value: 0});
  window.fakePads[0] = {id: 'Fake pad (standard)', index: 0, connected: true,
                        mapping: 'standard', timestamp: performance.now(),
                        axes: [0, 0, 0, 0], buttons: buttons};
};
window.setFakePad = function (kind, which, value) {
  const pad = window.fakePads[0];
  if (kind === 'axis') pad.axes[which] = value;
  else pad.buttons[which] = {pressed: value !== 0, touched: value !== 0, value: value};
  pad.timestamp = performance.now();
};
"""

# The standard layout's buttons and axes.
A_BUTTON, PAD_UP, PAD_DOWN, PAD_RIGHT = 0, 12, 13, 15
STICK_Y = 1


class Gamepad(browser.BrowserTestCase):
    def start(self, empty_slots):
        page = self.open_browser()
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": FAKE_GAMEPADS % empty_slots})
        page.open()
        page.begin()
        journeys.through_start_pages(page)
        return page

    def hold(self, page, kind, which, value, frames=6):
        page.new_reports()
        page.script("setFakePad(arguments[0], arguments[1], arguments[2]);", kind, which, value)
        page.wait_frames(frames)
        page.script("setFakePad(arguments[0], arguments[1], 0);", kind, which)
        page.wait_frames(3)

    def test_a_gamepad_connected_after_the_start_steers_and_presses(self):
        for name, slots in (("Chromium's empty slots", "[null, null, null, null]"),
                            ("no slots at all", "[]")):
            with self.subTest(name):
                page = self.start(slots)
                page.script("connectFakePad();")
                self.hold(page, "axis", STICK_Y, 1.0)          # stick down: Options
                page.wait_frames(journeys.DEAF_FRAMES)
                self.assertEqual(page.screen, journeys.TITLE)
                self.hold(page, "button", A_BUTTON, 1.0)
                page.wait_screen(journeys.OPTIONS)
                page.wait_frames(journeys.DEAF_FRAMES)
                self.hold(page, "button", PAD_DOWN, 1.0)       # Game Speed
                self.hold(page, "button", PAD_RIGHT, 1.0)      # Normal -> Fast
                page.wait_until(lambda p: stored(p, SETTINGS) == "1\n2\n1\n1\n64\n64\n",
                                "Game Speed Fast")
                self.hold(page, "button", PAD_UP, 1.0)         # Game Mode
                self.hold(page, "button", PAD_RIGHT, 1.0)      # the other mode
                page.wait_until(lambda p: stored(p, SETTINGS) == "0\n2\n1\n1\n64\n64\n",
                                "the pad's up to move the selection up to Game Mode (the pad's "
                                "right then changes the mode, not the speed)")


if __name__ == "__main__":
    unittest.main(verbosity=2)
