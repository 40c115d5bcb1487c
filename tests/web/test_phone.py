"""The browser game on a phone, as a thumb plays it: Chromium emulating a
phone of 390 x 844 CSS pixels held upright, with touch and its processor
slowed four times.  A swipe in the black band below the frame steers; the
thumb buttons there pause the game (the game reports itself held and its
picture stands still, and the button reads "Resume" whatever paused it),
Quit asks before it ends the game (an answer No leaves the game running),
and Music names the track it started for a moment; on its side the phone
has the buttons beside the frame, where a swipe steers too.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_phone.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402
from test_saves import SCORES, store, stored, table_text  # noqa: E402

PORTRAIT = (390, 844)
LANDSCAPE = (844, 390)
SLOWER_CPU = 4
# Far enough for a swipe, short enough to stay inside a band.
SWIPE = 80
# The thumb buttons' smallest side, in CSS pixels.
THUMB_SIDE = 48
# The view follows Munchor: the score in the corner (frame pixels) shows
# that he moved, eating the pellets of the row he starts in.
SCORE_BOX = (0, 0, 120, 48)
# A seed whose ghosts keep away from the start for a while.
SEED = 1
# The frames after an in-game key (pause, music) that take no key.
IN_GAME_KEY_DEAF = 55
# The maze above the small map in the corner (whose marks blink in a pause).
PLAYFIELD_BOX = (0, 0, 640, 496)
# A frame point of the name entry where no button lies: a tap there only
# brings up the device's keyboard.
NO_BUTTON = (20, 20)
# What the browser tells the page when it loses and gets back the focus.
BLUR = "window.dispatchEvent(new Event('blur'));"
FOCUS = "window.dispatchEvent(new Event('focus'));"


def as_phone(page, size):
    width, height = size
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 2, "mobile": True,
        "screenOrientation": {"type": "portraitPrimary" if height > width else "landscapePrimary",
                              "angle": 0 if height > width else 90}})


def touch(page, steps):
    """Touch events at page points: ("start", x, y), ("move", x, y), ("end",)."""
    for step in steps:
        points = [] if step[0] == "end" else [{"x": step[1], "y": step[2], "id": 1}]
        page.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touch" + step[0].capitalize(), "touchPoints": points})


def swipe(page, x, y, dx, dy):
    touch(page, [("start", x, y), ("move", x + dx / 2, y + dy / 2), ("move", x + dx, y + dy),
                 ("end",)])
    page.wait_frames(6)


def band_point(page):
    """The middle of the band below the frame (beside it, on a phone on
    its side), clear of the thumb buttons."""
    left, top, side, _ = page.canvas_rect()
    width, height = page.script("return [innerWidth, innerHeight];")
    if height > width:
        return width / 2, (top + side + height) / 2 - THUMB_SIDE * 1.5
    return left / 2, height / 2


def thumb(page, button):
    """The box of a thumb button: left, top, width, height."""
    return page.script("const b = document.getElementById(arguments[0]);"
                       "if (!b || !b.offsetParent) return null;"
                       "const r = b.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];",
                       button)


def press_thumb(page, button):
    left, top, width, height = thumb(page, button)
    touch(page, [("start", left + width / 2, top + height / 2), ("end",)])


def score(page):
    return page.canvas_image().crop(SCORE_BOX).tobytes()


def paused(page):
    return page.script("return !!Module.munchorPaused;")


def pause_label(page):
    return page.script("return document.getElementById('thumb-pause').textContent;")


def track_caption(page):
    """The track's name shown by the Music button, or None."""
    return page.script("const c = document.getElementById('thumb-track');"
                       "return c && !c.hidden ? c.textContent : null;")


def question(page, timeout=browser.TIMEOUT):
    """The text of the dialog the page opened, waited for."""
    end = time.monotonic() + timeout
    while True:
        try:
            return page.driver.switch_to.alert
        except Exception:
            if time.monotonic() > end:
                raise AssertionError("no question was asked")
            time.sleep(browser.POLL)


class Phone(browser.BrowserTestCase):
    def setUp(self):
        super().setUp()
        self.page = self.open_browser(touch=True, width=PORTRAIT[0], height=PORTRAIT[1])
        as_phone(self.page, PORTRAIT)
        self.page.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": SLOWER_CPU})
        self.page.open(seed=SEED)
        # A touch lifts the cover only once it invites one: a touch while
        # the game still loads is lost, and the next key would lift it.
        self.page.wait_until(lambda p: p.script(
            "const c = document.getElementById('cover');"
            "return !!c && !c.hidden && !c.classList.contains('loading');"), "the cover's invitation")

    def test_the_page_speaks_of_taps_and_holds_still(self):
        page = self.page
        self.assertEqual("Tap to play", page.script("return document.querySelector('#cover p').textContent;"))
        for element in ("html", "body"):
            with self.subTest(element):
                style = page.script("const s = getComputedStyle(document.querySelector(arguments[0]));"
                                    "return [s.touchAction, s.userSelect || s.webkitUserSelect,"
                                    "        s.overscrollBehaviorY];", element)
                self.assertEqual(["none", "none", "none"], style)
        # A touch on the page is no browser gesture: it neither scrolls nor zooms.
        touch(page, [("start", 195, 700), ("end",)])
        page.wait_until(lambda p: p.script("return document.getElementById('cover').hidden;"),
                        "the cover to lift")
        before = page.script("return [scrollX, scrollY, visualViewport.scale];")
        for _ in range(2):   # a double tap
            touch(page, [("start", 195, 760), ("end",)])
        swipe(page, 195, 800, 0, -300)
        self.assertEqual(before, page.script("return [scrollX, scrollY, visualViewport.scale];"))
        self.assertEqual(j.THANKS, page.screen)

    def test_thumbs_in_the_band_steer_pause_and_quit(self):
        page = self.page
        touch(page, [("start", 195, 700), ("end",)])
        j.through_start_pages(page)

        # A swipe down in the band below the frame moves the title's
        # selection to the options.
        for button in ("thumb-pause", "thumb-music", "thumb-quit"):
            left, top, width, height = thumb(page, button)
            self.assertGreaterEqual(min(width, height), THUMB_SIDE, button)
            self.assertGreaterEqual(top, sum(page.canvas_rect()[1::2]), button + " over the frame")
        x, y = band_point(page)
        swipe(page, x, y, 0, SWIPE)
        page.wait_frames(j.DEAF_FRAMES)
        page.tap("Enter")
        page.wait_screen(j.OPTIONS)
        j.back_to_title(page, ups=1)

        j.start_game(page)
        page.wait_frames(10)
        # Pause: the game reports itself held, and its picture stands still.
        press_thumb(page, "thumb-pause")
        page.wait_until(paused, "the game to pause")
        held = page.canvas_image().crop(PLAYFIELD_BOX).tobytes()
        page.wait_frames(30)
        self.assertEqual(held, page.canvas_image().crop(PLAYFIELD_BOX).tobytes(),
                         "the paused game moved")
        self.assertEqual(j.PLAYING, page.screen)
        press_thumb(page, "thumb-pause")
        page.wait_until(lambda p: not paused(p), "the game to go on")
        # Deaf to keys for a while after an in-game key.
        page.wait_frames(IN_GAME_KEY_DEAF)

        # On its side the phone has the band beside the frame: a swipe
        # there steers Munchor away from his start.
        as_phone(page, LANDSCAPE)
        page.wait_frames(2)
        for button in ("thumb-pause", "thumb-quit"):
            left = thumb(page, button)[0]
            self.assertGreaterEqual(left, sum(page.canvas_rect()[0::2]), button + " over the frame")
        nothing_eaten = score(page)
        x, y = band_point(page)
        swipe(page, x, y, -SWIPE, 0)
        page.wait_frames(30)
        self.assertNotEqual(nothing_eaten, score(page), "the swipe in the band did not steer")

        # Quit asks; the answer No leaves the game as it was.
        press_thumb(page, "thumb-quit")
        asked = question(page)
        self.assertEqual("Quit the game?", asked.text)
        asked.dismiss()
        page.wait_frames(20)
        self.assertEqual(j.PLAYING, page.screen)
        press_thumb(page, "thumb-quit")
        question(page).accept()
        page.wait_until(lambda p: p.script("return !document.getElementById('ended').hidden;"),
                        "the game to end")
        self.assertIsNone(thumb(page, "thumb-pause"), "thumb buttons over the ended game")

    def test_thumbs_say_what_the_game_does(self):
        page = self.page
        touch(page, [("start", 195, 700), ("end",)])
        j.through_start_pages(page)
        j.start_game(page)
        page.wait_frames(10)

        # Quit answered No: the game goes on, unpaused, though the question
        # took the page's focus (Chromium tells the page so once the
        # question is gone: its blur, then its focus).
        page.script("window.blurs = 0; window.addEventListener('blur', (e) => {"
                    "  if (e.target === window) blurs++; });")
        press_thumb(page, "thumb-quit")
        question(page).dismiss()
        page.wait_until(lambda p: p.script("return blurs;") > 0, "the page to hear of the lost focus")
        page.wait_frames(10)
        self.assertFalse(paused(page), "the question paused the game")
        self.assertEqual("Pause", pause_label(page))
        self.assertIn(page.screen, (j.PLAYING, j.DEATH), "the question ended the game")
        # The focus lost right afterwards is the player's: it pauses.
        page.wait_screen(j.PLAYING)   # Munchor may have lost a life meanwhile
        page.script(BLUR)
        page.wait_until(paused, "the game to pause once the page lost its focus")
        page.script(FOCUS)
        page.wait_frames(IN_GAME_KEY_DEAF)
        press_thumb(page, "thumb-pause")
        page.wait_until(lambda p: not paused(p), "the game to go on")
        page.wait_frames(IN_GAME_KEY_DEAF)

        # Music: the next track plays, and its name, as the options give
        # it, shows for a moment (the game starts with the first).
        self.assertIsNone(track_caption(page))
        page.wait_screen(j.PLAYING)
        press_thumb(page, "thumb-music")
        page.wait_until(lambda p: track_caption(p) == "Music Track #2", "the track's name")
        page.wait_until(lambda p: track_caption(p) is None, "the track's name to go")
        page.wait_frames(IN_GAME_KEY_DEAF)

        # While play is held, Pause reads "Resume", whatever paused the
        # game and whatever resumed it.
        for (paused_by, pause), (resumed_by, resume) in [
                (("the button", lambda: press_thumb(page, "thumb-pause")),
                 ("the button", lambda: press_thumb(page, "thumb-pause"))),
                (("the page's focus lost", lambda: page.script(BLUR)),
                 ("the keyboard", lambda: (page.script(FOCUS), page.tap("Space")))),
                (("the keyboard", lambda: page.tap("Space")),
                 ("the button", lambda: press_thumb(page, "thumb-pause")))]:
            with self.subTest(paused_by=paused_by, resumed_by=resumed_by):
                page.wait_screen(j.PLAYING)   # Munchor may have lost a life meanwhile
                self.assertEqual("Pause", pause_label(page))
                pause()
                page.wait_until(paused, "the game to pause")
                page.wait_until(lambda p: pause_label(p) == "Resume", "the button to read Resume")
                page.wait_frames(IN_GAME_KEY_DEAF)
                resume()
                page.wait_until(lambda p: not paused(p), "the game to go on")
                page.wait_until(lambda p: pause_label(p) == "Pause", "the button to read Pause")
                page.wait_frames(IN_GAME_KEY_DEAF)


class PhoneKeyboard(browser.BrowserTestCase):
    def test_return_right_after_the_last_letter_keeps_the_whole_name(self):
        """The device keyboard's letters reach the game from the hidden
        field a few frames apart, its Return as a real key: typed all at
        once, the name is still saved as typed, Return last."""
        page = self.open_browser(touch=True, width=PORTRAIT[0], height=PORTRAIT[1])
        as_phone(page, PORTRAIT)
        page.open()
        store(page, SCORES, table_text([("Nil", 1, 0)] * 10))
        page.driver.refresh()
        page.lines = []
        page.begin()
        j.through_start_pages(page)
        j.start_game(page)
        page.wait_screen_within(j.NAME_INPUT, j.GAME_FRAMES)
        page.wait_frames(j.TYPING_FRAMES)
        touch(page, [("start",) + page.page_point(*NO_BUTTON), ("end",)])
        page.wait_until(lambda p: p.script("return document.activeElement.id;") == "munchor-name-keys",
                        "the name field to take the focus")
        # The game is held meanwhile: every key below comes between two frames.
        for letter in "Vesna":
            page.driver.execute_cdp_cmd("Input.insertText", {"text": letter})
        enter = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13}
        page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(enter, type="keyDown", text="\r"))
        page.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(enter, type="keyUp"))
        page.wait_screen(j.HIGH_SCORES)
        table = {}

        def row_stored(p):
            table["rows"] = (stored(p, SCORES) or "").split("\n")
            return "Nil" in table["rows"] and table["rows"].count("Nil") < 10
        page.wait_until(row_stored, "the new row stored")
        self.assertIn("Vesna", table["rows"])


class NoTouch(browser.BrowserTestCase):
    def test_no_thumb_buttons_without_touch(self):
        page = self.open_browser()
        page.open()
        page.begin()
        page.wait_screen(j.THANKS)
        self.assertEqual("Click or press a key to play",
                         page.script("return document.querySelector('#cover p').textContent;"))
        self.assertIsNone(page.script("return document.getElementById('thumbs');"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
