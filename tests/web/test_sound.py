"""The browser game's sound as the desktop's: a paused game's music stays
silent (no sound node plays it, nothing starts it again) and goes on from
where it stopped; and when the browser holds the sound (an audio context
that stays suspended), each sound effect is dropped instead of waiting for
good on a channel, so that the channels stay free and nothing is logged.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_sound.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402

# The frames after an in-game key that take no key.
IN_GAME_KEY_DEAF = 55
# Seconds of music played before the pause, and how near the resumed
# track must start to where it stopped (the page sets the offset itself:
# only the time between the resume and the look may differ).
PLAYED_BEFORE_PAUSE = 1.5
SAME_PLACE = 0.75
# Of the 32 channels, the most that the sounds of the last second or two
# may take.
FEW_CHANNELS = 8

# The track playing now: [its place in seconds, whether a sound node plays it].
TRACK = """
const track = SDL.music.audio;
if (!track) return null;
const place = track.webAudioNode ? SDL.audioContext.currentTime - track.startTime : track.currentPosition;
return [place, !!track.webAudioNode, track === window.pausedTrack];
"""

# Run before the page: the browser never lets sound start; with "stalled"
# its audio context says it runs all the same (as WebKit's with no sound
# device, whose clock stands still).
SOUND_HELD = browser.page_script("sound-held.js")
HELD_STATES = [("suspended", False), ("running", True)]


class MusicInPause(browser.BrowserTestCase):
    def test_paused_music_is_silent_and_resumes_where_it_stopped(self):
        page = self.open_browser()
        page.open()
        page.begin()
        page.wait_until(lambda p: "running" in p.audio_states(), "sound to start")
        j.through_start_pages(page)
        j.start_game(page)
        page.wait_until(lambda p: (p.script(TRACK) or [0, False])[1]
                        and p.script(TRACK)[0] > PLAYED_BEFORE_PAUSE, "the game's music to play")
        page.tap("Space")
        page.wait_until(lambda p: p.script("return !!Module.munchorPaused;"), "the pause")
        place, playing, _ = page.script(TRACK)
        page.script("window.pausedTrack = SDL.music.audio;")
        self.assertFalse(playing, "the music plays on in the pause")
        started = len(page.sounds_started())
        page.wait_frames(IN_GAME_KEY_DEAF + 20)
        self.assertEqual([place, False, True], page.script(TRACK), "the music changed in the pause")
        self.assertEqual(started, len(page.sounds_started()), "a sound started in the pause")
        page.tap("Space")
        page.wait_until(lambda p: not p.script("return !!Module.munchorPaused;"), "the game to go on")
        now, playing, same = page.script(TRACK)
        self.assertTrue(playing and same, "the paused track does not play on")
        self.assertAlmostEqual(place, now, delta=SAME_PLACE)


class SoundHeldByTheBrowser(browser.BrowserTestCase):
    def test_sound_effects_are_dropped_not_queued(self):
        for state, stalled in HELD_STATES:
            with self.subTest(state):
                page = self.open_browser()
                held = SOUND_HELD.replace("STALLED", "true" if stalled else "false")
                page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": held})
                page.open(seed=1)
                page.begin()
                j.through_start_pages(page)
                self.assertEqual([state], page.audio_states())
                # Each move on the title sounds (six moves go round the
                # menu); then a game eats its pellets.
                for _ in range(6 * len(j.TITLE_BUTTONS)):
                    page.hold("Down", 3)
                    page.wait_frames(3)
                j.choose_on_title(page, "Start")
                page.wait_screen(j.NEW_GAME)
                page.wait_frames(5)
                page.hold("z", 3)
                page.wait_screen(j.PLAYING)
                for arrow, frames in j.MAZE_ROUTE[:6]:
                    page.tap(arrow)
                    page.wait_frames(frames)
                taken = page.script("return SDL.channels.filter(c => c.audio).length;")
                self.assertLess(taken, FEW_CHANNELS, "channels held by sounds that never play")
                self.assertEqual([], page.console_errors())


if __name__ == "__main__":
    unittest.main(verbosity=2)
