"""A player who leaves the browser game: a page hidden (another tab) or
left without the focus during play pauses the game with its own pause
("GAME PAUSED", as Space), once, and it stays paused until the player
resumes it; leaving the page during a game asks first, and only then.
After the game's end, Enter and Space press "Play again" as a click does.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_leaving.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402

# The game replayed exactly (a page held frame by frame): the same ghosts.
SEED = 1
# The frames after an in-game key that take no key.
IN_GAME_KEY_DEAF = 55

# How the page is left: a hidden page, a lost focus, and both at once (a
# tab switched away from fires both).
HIDE = """
Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
Object.defineProperty(document, 'hidden', {value: true, configurable: true});
document.dispatchEvent(new Event('visibilitychange'));
"""
SHOW = """
delete document.visibilityState; delete document.hidden;
document.dispatchEvent(new Event('visibilitychange'));
"""
BLUR = "window.dispatchEvent(new Event('blur'));"
FOCUS = "window.dispatchEvent(new Event('focus'));"
LEAVINGS = [("hidden", HIDE, SHOW), ("blurred", BLUR, FOCUS), ("both", BLUR + HIDE, SHOW + FOCUS)]

# Whether leaving the page now would ask first.
ASKS_BEFORE_LEAVING = """
const event = new Event('beforeunload', {cancelable: true});
window.dispatchEvent(event);
return event.defaultPrevented;
"""


def paused(page):
    return page.script("return !!Module.munchorPaused;")


class LeavingTheGame(browser.BrowserTestCase):
    def test_a_page_left_pauses_the_game_until_the_player_resumes(self):
        page = self.open_browser()
        page.open(seed=SEED)
        page.begin()
        j.through_start_pages(page)
        self.assertFalse(page.script(ASKS_BEFORE_LEAVING), "asks on the title")
        j.start_game(page)
        page.wait_frames(10)
        self.assertTrue(page.script(ASKS_BEFORE_LEAVING), "leaves a game without asking")
        for name, leave, come_back in LEAVINGS:
            with self.subTest(name):
                # Standing still, Munchor may have lost a life meanwhile.
                page.wait_screen(j.PLAYING)
                self.assertFalse(paused(page))
                page.script(leave)
                page.wait_until(paused, "the game to pause")
                page.script(come_back)
                page.wait_frames(IN_GAME_KEY_DEAF + 10)
                self.assertTrue(paused(page), "the game went on by itself")
                self.assertEqual(j.PLAYING, page.screen)
                # Left again while paused: the game stays paused.
                page.script(leave)
                page.wait_frames(IN_GAME_KEY_DEAF + 10)
                self.assertTrue(paused(page), "leaving a paused game resumed it")
                page.script(come_back)
                page.tap("Space")
                page.wait_until(lambda p: not paused(p), "the player to resume")
                page.wait_frames(IN_GAME_KEY_DEAF)

    def test_play_again_takes_enter_and_space(self):
        page = self.open_browser()
        page.open()
        page.begin()
        page.wait_screen(j.THANKS)
        for key in ("Enter", "Space"):
            with self.subTest(key):
                page.wait_frames(3)
                page.key_down("Escape")
                page.key_up("Escape")
                page.wait_until(lambda p: p.script(
                    "return !document.getElementById('ended').hidden;"), "the game to end")
                page.script("window.notReloaded = true;")
                page.key_down(key)
                page.key_up(key)
                page.wait_until(lambda p: not p.script("return !!window.notReloaded;"),
                                "the page to load again")
                page.lines = []   # the game starts anew
                page.begin()
                page.wait_screen(j.THANKS)


if __name__ == "__main__":
    unittest.main(verbosity=2)
