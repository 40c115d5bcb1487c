"""One canvas call a frame: the browser build draws every frame in memory
and puts it on the page's canvas once, however many pictures, fills and
texts the frame lays over each other; it never draws on the canvas call by
call nor reads it back; a frame puts only the rows that changed when few
did, and none when it shows the picture shown already.  Counted on the page's canvas between two of the game's
reports, over the title, the options, and a game left alone until its end
and the staff roll; the fades are the frames that put more than once, one
step after another, each step shown.  The page's canvas is desynchronized,
so that a put reaches the screen without waiting on the page's own frame.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_presents.py'
(needs the site built by scripts/build-web.sh).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys  # noqa: E402

# Before the page's scripts: every call on the page canvas's context,
# counted by name and listed with each report line, the calls that
# presented the frame the line reports; and whether the canvas then holds
# the frame: a shadow of the canvas, kept from the pixels of every put
# (whole or of some rows), against the game's screen in memory, which the
# frame just presented.
CANVAS_WATCH = r"""
(() => {
  const calls = window.munchorCanvasCount = {};
  window.munchorCanvasCalls = [];
  let shadow = null;
  window.munchorCanvasHolds = (words) => {
    if (!shadow || shadow.length !== words.length) return false;
    for (let i = 0; i < words.length; i++) if (shadow[i] !== words[i]) return false;
    return true;
  };
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['putImageData', 'drawImage', 'fillRect', 'clearRect', 'fillText',
                      'strokeText', 'getImageData', 'createImageData']) {
    const original = proto[name];
    proto[name] = function () {
      const canvas = this.canvas;
      if (canvas && canvas.id === 'canvas') {
        calls[name] = (calls[name] || 0) + 1;
        if (name === 'putImageData') {
          const [image, dx, dy] = arguments;
          const [x, y, w, h] = arguments.length === 7 ? Array.from(arguments).slice(3)
                                                      : [0, 0, image.width, image.height];
          calls.rows = (calls.rows || 0) + h;
          if (!shadow || shadow.length !== canvas.width * canvas.height)
            shadow = new Uint32Array(canvas.width * canvas.height);
          const from = new Uint32Array(image.data.buffer, image.data.byteOffset, image.width * image.height);
          for (let row = y; row < y + h; row++)
            shadow.set(from.subarray(row * image.width + x, row * image.width + x + w),
                       (row + dy) * canvas.width + x + dx);
        }
      }
      return original.apply(this, arguments);
    };
  }
})();
""" + browser.on_each_report(
    "const screen = typeof SDL !== 'undefined' && SDL.screen && SDL.surfaces[SDL.screen];"
    " const shown = !screen || window.munchorCanvasHolds("
    "   HEAPU32.subarray(screen.buffer >> 2, (screen.buffer >> 2) + screen.width * screen.height));"
    " window.munchorCanvasCalls.push({line, shown, calls: Object.assign({}, window.munchorCanvasCount)});"
    " for (const name in window.munchorCanvasCount) delete window.munchorCanvasCount[name];")

# Play frames let run before the wait for Munchor's death, and the fewest
# play frames that must have been looked at in all.
PLAY_FRAMES = 120
LEAST_PLAY_FRAMES = 60
LEAST_DEATH_FRAMES = 40
# After frames that changed nearly every row, the next few are put whole
# without a look at what changed.
STILL_FRAMES_UNLOOKED = 10
# The fade into the game and the one after a death present more than once:
# the play frames this near another screen are left out.
NEAR_ANOTHER_SCREEN = 2


class OneCanvasCallAFrame(browser.BrowserTestCase):
    @classmethod
    def frames_of(cls, page):
        return [(entry["line"].split()[1], entry["calls"], entry["shown"])
                for entry in page.script("return window.munchorCanvasCalls;")]

    def test_each_frame_reaches_the_canvas_in_one_put(self):
        page = self.open_browser()
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CANVAS_WATCH})
        page.open(seed=1)
        page.begin()
        journeys.through_start_pages(page)
        journeys.choose_on_title(page, "Options")
        page.wait_screen(journeys.OPTIONS)
        page.wait_frames(10)
        journeys.back_to_title(page, ups=1)
        journeys.start_game(page)
        page.wait_frames(PLAY_FRAMES)
        # The game left alone to its end: the last death's frames present
        # the still maze with Munchor, then the maze with "GAME OVER", then
        # the frame.
        page.wait_screen_within(journeys.STAFF, journeys.GAME_FRAMES)
        page.wait_frames(10)
        frames = self.frames_of(page)

        # Nothing but puts reaches the canvas, and nothing is read back.
        others = [(n, screen, calls) for n, (screen, calls, _) in enumerate(frames)
                  if set(calls) - {"putImageData", "rows"}]
        self.assertEqual([], others[:5], "frames that drew on the canvas or read it")
        # Every frame is on the canvas when the page hears of it; a frame
        # that only presents the picture shown already costs no put.
        unshown = [(n, screen) for n, (screen, _, shown) in enumerate(frames) if not shown]
        self.assertEqual([], unshown[:5], "frames not on the canvas when reported")
        self.assertTrue(any(not calls for _, calls, _ in frames),
                        "no frame was left off the canvas: each put what was shown already")
        # A frame of the game, away from a screen's fade, is one put at most
        # (none when it changed nothing) however much it drew over itself: a death frame presents the still maze,
        # then "GAME OVER" over it, then the frame, and the browser could
        # show only the last.  (A pressed menu button is shown at once, in
        # the middle of its frame, as on the desktop.)
        counted = {journeys.PLAYING: 0, journeys.DEATH: 0}
        for n, (screen, calls, _) in enumerate(frames):
            near = frames[max(0, n - NEAR_ANOTHER_SCREEN):n + NEAR_ANOTHER_SCREEN + 1]
            if screen not in counted or any(other != screen for other, _, _ in near):
                continue
            counted[screen] += 1
            self.assertLessEqual(calls.get("putImageData", 0), 1, "frame %d of %s: %s" % (n, screen, calls))
        self.assertGreaterEqual(counted[journeys.PLAYING], LEAST_PLAY_FRAMES, "play frames looked at")
        self.assertGreaterEqual(counted[journeys.DEATH], LEAST_DEATH_FRAMES, "death frames looked at")
        # The maze stands still while Munchor dies: a death frame puts only
        # the rows that changed, once the first few (which follow play's
        # frames that changed everything) are past.
        height = page.script("return document.getElementById('canvas').height;")
        death_rows, still = [], 0
        for screen, calls, _ in frames:
            still = still + 1 if screen == journeys.DEATH else 0
            if still > STILL_FRAMES_UNLOOKED:
                death_rows.append(calls.get("rows", 0))
        self.assertGreaterEqual(len(death_rows), LEAST_DEATH_FRAMES, "still death frames looked at")
        self.assertLess(max(death_rows), height / 2, "death frames put whole: %s" % death_rows[:20])
        # The fades show each of their steps.
        self.assertTrue(any(calls.get("putImageData", 0) > 1 for _, calls, _ in frames),
                        "no frame showed a fade's steps")
        # A put goes to the screen without the page's own frame and commit.
        self.assertTrue(page.script(
            "return document.getElementById('canvas').getContext('2d')"
            ".getContextAttributes().desynchronized;"), "the page's canvas is synchronized")


if __name__ == "__main__":
    unittest.main(verbosity=2)
