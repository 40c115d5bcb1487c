"""The larger window and the full-screen view, end to end on a desktop of
2560 x 1600 (an Xvfb of the test's own): --scale 2 shows the frame enlarged
and the mouse still lands on the buttons, F11 switches to the full-screen
view and back, border clicks do nothing, and the choice comes back at the
next start.  On the common 1920 x 1080 desktop a fractional scale fits and
a window dragged to a new size shows the frame enlarged, takes clicks and
is remembered; on desktops smaller than the frame the game starts in the
full-screen view and shows the whole title."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(__file__))
from harness import GameRun  # noqa: E402

DESKTOP = (2560, 1600)
WINDOW_NAME = "Munchor5.0.02.window"
# The title menu's OPTIONS button, in frame coordinates: the second button,
# 50 pixels below the first at 230, centred.
OPTIONS_BUTTON = (320, 295)


def start_desktop(size=DESKTOP):
    """An Xvfb of this size (2560 x 1600) at 24 bits; returns its process and
    display."""
    with tempfile.TemporaryFile() as number:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(number.fileno()), "-screen", "0",
             "%dx%dx24" % size, "-nolisten", "tcp", "-noreset"],
            pass_fds=(number.fileno(),), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.time() + 20
        while time.time() < end:
            number.seek(0)
            text = number.read().decode().strip()
            if text:
                return server, ":" + text
            time.sleep(0.1)
    server.kill()
    raise AssertionError("Xvfb did not start")


def differing_fraction(a, b):
    """The share of pixels of two same-sized pictures that differ."""
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 24 else 0)
    return diff.histogram()[255] / float(a.size[0] * a.size[1])


def is_black(pixel):
    return max(pixel) <= 8


def options_showing(image, scale):
    """The options screen draws a yellow "<=" at the left end of its Game
    Mode line (frame x 0 to 30, y 65 to 85); the title has none there."""
    return any(min(r, g) > 200 and b < 80
               for x in range(0, 30 * scale, scale) for y in range(65 * scale, 85 * scale, scale)
               for r, g, b in [image.getpixel((x, y))])


def click_on_desktop(run, x, y):
    """A left click at a place of the desktop (the full-screen view covers
    it whole, wherever the game's ordinary window was), the button held for
    four of the game's frames."""
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    run.settle(2)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    try:
        run.settle(5)
    finally:
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
    run.settle(2)


def whole_desktop(run, save_as=None):
    """The whole desktop (the full-screen view has a window of its own)."""
    path = os.path.join(run.root, "desktop.png")
    subprocess.run(["import", "-window", "root", path], check=True, capture_output=True)
    image = Image.open(path).convert("RGB")
    folder = os.environ.get("MUNCHOR_SHOTS")
    if save_as and folder:
        os.makedirs(folder, exist_ok=True)
        image.save(os.path.join(folder, save_as + ".png"))
    return image


class LargerWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, display = start_desktop()
        cls.saved_display = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = display

    @classmethod
    def tearDownClass(cls):
        if cls.saved_display is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = cls.saved_display
        cls.server.kill()
        cls.server.wait()

    def assertWindowSize(self, run, size, timeout=10):
        """The window reaches this size (a new video mode takes a moment)."""
        end = time.time() + timeout
        while run.geometry()[2:] != tuple(size) and time.time() < end:
            time.sleep(0.1)
        self.assertEqual(run.geometry()[2:], tuple(size))

    def window_file(self, run):
        return os.path.join(os.path.dirname(run.settings_file), WINDOW_NAME)

    def quit(self, run):
        run.key("Escape")
        self.assertEqual(run.wait_exit(), 0)

    def title_at_scale_one(self):
        with GameRun() as run:
            run.start()
            run.to_title()
            self.assertWindowSize(run, (640, 640))
            picture = run.screenshot("window-scale-1")
            self.quit(run)
            return picture

    def test_scale_two_shows_the_frame_enlarged_and_clicks_land(self):
        plain = self.title_at_scale_one()
        with GameRun(arguments=["--scale", "2"]) as run:
            run.start()
            run.to_title()
            self.assertWindowSize(run, (1280, 1280))
            enlarged = run.screenshot("window-scale-2")
            wanted = plain.resize((1280, 1280), Image.NEAREST)
            self.assertLess(differing_fraction(enlarged, wanted), 0.001)
            # Sharp pixels: each 2 x 2 block is one colour.
            for x, y in [(640, 500), (300, 900), (1000, 202), (2, 1278)]:
                x, y = x // 2 * 2, y // 2 * 2
                block = {enlarged.getpixel((x + dx, y + dy)) for dx in (0, 1) for dy in (0, 1)}
                self.assertEqual(len(block), 1, (x, y, block))

            run.click(OPTIONS_BUTTON[0] * 2, OPTIONS_BUTTON[1] * 2)
            run.wait_screen("OptionsScreen", frames=2)
            self.assertFalse(options_showing(enlarged, 2))
            self.assertTrue(options_showing(run.screenshot("window-scale-2-options"), 2),
                            "the click at OPTIONS' enlarged place opens the options screen")
            self.quit(run)
            with open(self.window_file(run)) as f:
                self.assertEqual(f.read(), "2\n0\n")
            with open(run.settings_file) as f:
                self.assertEqual(len(f.read().splitlines()), 6)

    def test_f11_goes_full_screen_and_back_and_is_remembered(self):
        side = DESKTOP[1]
        left = (DESKTOP[0] - side) // 2
        with GameRun() as run:
            run.start()
            run.to_title()
            windowed = run.screenshot()
            run.key("F11")
            self.assertWindowSize(run, DESKTOP)
            run.wait_frames(2)
            full = whole_desktop(run, "window-full-screen")
            # The frame is 1600 pixels high, centred: black borders of 480.
            for x, y in [(0, 0), (left - 1, 800), (left + side, 800), (2559, 1599)]:
                self.assertTrue(is_black(full.getpixel((x, y))), (x, y))
            shrunk = full.crop((left, 0, left + side, side)).resize((640, 640), Image.BILINEAR)
            self.assertLess(differing_fraction(shrunk, windowed), 0.05)

            # A click on the border is outside the frame: still the title.
            click_on_desktop(run, 200, OPTIONS_BUTTON[1] * side // 640)
            run.wait_frames(20)
            run.assertScreen("TitleScreen")
            self.assertLess(differing_fraction(whole_desktop(run), full), 0.01)
            # A click at the OPTIONS button's place in the view opens the options.
            click_on_desktop(run, left + OPTIONS_BUTTON[0] * side // 640, OPTIONS_BUTTON[1] * side // 640)
            run.wait_screen("OptionsScreen", frames=2)
            options = whole_desktop(run, "window-full-screen-options")
            self.assertTrue(options_showing(options.crop((left, 0, left + side, side))
                                            .resize((640, 640), Image.BILINEAR), 1))

            run.key("F11")
            self.assertWindowSize(run, (640, 640))
            run.wait_frames(2)
            self.assertTrue(options_showing(run.screenshot("window-back-from-full-screen"), 1))
            run.key("F11")
            self.assertWindowSize(run, DESKTOP)
            self.quit(run)
            with open(self.window_file(run)) as f:
                self.assertEqual(f.read(), "1\n1\n")
            home = run.home

            with GameRun(home=home) as again:
                again.start()
                again.wait_for_output("EVERYTHING working...")
                again.wait_started()
                self.assertWindowSize(again, DESKTOP)
                self.quit(again)

            # The command line wins for its run.
            with GameRun(home=home, arguments=["--window"]) as windowed_run:
                windowed_run.start()
                windowed_run.wait_for_output("EVERYTHING working...")
                windowed_run.wait_started()
                self.assertWindowSize(windowed_run, (640, 640))
                self.quit(windowed_run)

    def test_a_scale_too_large_is_lowered_with_one_line(self):
        with GameRun(arguments=["--scale", "4"]) as run:
            run.start()
            run.wait_for_output("EVERYTHING working...")
            run.wait_started()
            self.assertWindowSize(run, (1280, 1280))
            lines = [line for line in run.stdout.splitlines() if "scale" in line.lower()]
            self.assertEqual(lines, ["Scale 4 does not fit the 2560x1600 desktop: using scale 2."])
            self.quit(run)


# ---- the resized window and the small desktop ----------------------------

COMMON_DESKTOP = (1920, 1080)
START_SCREENS = ("ThankYouScreen", "SDLSplashScreen", "MakerSplashScreen")


class Report:
    """The game's own report of its frames: "<frame> <screen>" a line."""

    def __init__(self, run):
        self.path = os.path.join(run.root, "report.txt")
        run.env["MUNCHOR_REPORT"] = self.path

    def last(self):
        """The last frame reported and the screen it names (0, "" before any)."""
        try:
            with open(self.path) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return 0, ""
        for line in reversed(lines):
            parts = line.split()
            if len(parts) == 2 and parts[0].isdigit():
                return int(parts[0]), parts[1]
        return 0, ""

    def wait_for(self, screen, timeout=30, after=0):
        """Waits until a frame later than `after` names the screen; its number."""
        end = time.time() + timeout
        while time.time() < end:
            frame, name = self.last()
            if name == screen and frame > after:
                return frame
            time.sleep(0.05)
        raise AssertionError("the game never reported %s after frame %d (last: %r)"
                             % (screen, after, self.last()))

    def wait_frames(self, count, timeout=20):
        """Waits until `count` more frames are reported; the last one's number."""
        start = self.last()[0]
        end = time.time() + timeout
        while time.time() < end:
            frame = self.last()[0]
            if frame >= start + count:
                return frame
            time.sleep(0.05)
        raise AssertionError("the game stopped reporting frames at %d" % self.last()[0])


def reach_title(run, report):
    """From the thank-you page to the title menu: Space once on each
    start-up screen as the report names it (a key pressed during a
    screen's deaf frames waits in the queue), until the title is reported."""
    pressed = set()
    end = time.time() + 40
    while time.time() < end:
        frame, screen = report.last()
        if screen == "TitleScreen":
            return report.wait_frames(2)
        if screen in START_SCREENS and screen not in pressed:
            run.key("space")
            pressed.add(screen)
        time.sleep(0.05)
    raise AssertionError("the title menu was never reported (last: %r)" % (report.last(),))


class desktop_of:
    """A private Xvfb of this size as DISPLAY while the block runs."""

    def __init__(self, size):
        self.size = size

    def __enter__(self):
        self.server, display = start_desktop(self.size)
        self.saved = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = display
        return self

    def __exit__(self, *exc):
        if self.saved is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.saved
        self.server.kill()
        self.server.wait()


def plain_title():
    """The title menu in the plain 640 x 640 window, the picture the
    enlarged and shrunk views are compared with."""
    with GameRun() as run:
        report = Report(run)
        run.start()
        reach_title(run, report)
        picture = run.screenshot("window-plain-title")
        run.key("Escape")
        run.wait_exit()
        return picture


def drawing_size(run):
    """The size of the window SDL draws into, inside the window that
    carries the caption: it changes only when the game sets its new video
    mode."""
    from Xlib import display
    screen = display.Display()
    try:
        outer = screen.create_resource_object("window", int(run.window))
        children = outer.query_tree().children
        if not children:
            return None
        geometry = children[0].get_geometry()
        return geometry.width, geometry.height
    finally:
        screen.close()


def window_file(run):
    return os.path.join(os.path.dirname(run.settings_file), WINDOW_NAME)


class ResizedWindow(unittest.TestCase):
    """The most common desktop, 1920 x 1080, where only scale 1 of the
    whole scales fits."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = desktop_of(COMMON_DESKTOP)
        cls.desktop.__enter__()
        cls.plain = plain_title()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.__exit__()

    def wait_window_size(self, run, size, timeout=10):
        end = time.time() + timeout
        while run.geometry()[2:] != tuple(size) and time.time() < end:
            time.sleep(0.05)
        self.assertEqual(run.geometry()[2:], tuple(size))

    def test_window_dragged_to_960_shows_the_frame_enlarged_and_takes_clicks(self):
        with GameRun() as run:
            report = Report(run)
            run.start()
            reach_title(run, report)
            self.wait_window_size(run, (640, 640))
            # Without a window manager, xdotool's resize is what a drag of
            # the border gives the game: a new size for its window.
            subprocess.run(["xdotool", "windowmove", "--sync", run.window, "0", "0"], check=True)
            subprocess.run(["xdotool", "windowsize", run.window, "960", "960"], check=True)
            self.wait_window_size(run, (960, 960))
            end = time.time() + 10
            while drawing_size(run) != (960, 960) and time.time() < end:
                time.sleep(0.05)
            self.assertEqual(drawing_size(run), (960, 960), "the game took the new size")
            self.assertEqual(run.geometry()[:2], (0, 0), "the window stays where it was put")
            report.wait_frames(2)       # frames presented at the new size
            enlarged = run.screenshot("window-resized-960")
            smooth = self.plain.resize((960, 960), Image.BILINEAR)
            blocky = self.plain.resize((960, 960), Image.NEAREST)
            self.assertLess(differing_fraction(enlarged, smooth), 0.01,
                            "the whole frame, enlarged to fill the window")
            self.assertLess(differing_fraction(enlarged, smooth),
                            differing_fraction(enlarged, blocky) / 2,
                            "smooth at 1.5 times, not blocks")

            title_frame = report.last()[0]
            run.click(OPTIONS_BUTTON[0] * 3 // 2, OPTIONS_BUTTON[1] * 3 // 2)
            report.wait_for("OptionsScreen", after=title_frame)
            report.wait_frames(3)
            options = run.screenshot("window-resized-960-options")
            self.assertTrue(options_showing(options.resize((640, 640), Image.BILINEAR), 1))
            run.key("Escape")
            self.assertEqual(run.wait_exit(), 0)
            with open(window_file(run)) as f:
                self.assertEqual(f.read(), "1.5\n0\n", "the size is remembered as a scale")

            with GameRun(home=run.home) as again:
                report = Report(again)
                again.start()
                report.wait_frames(1)
                self.wait_window_size(again, (960, 960))
                again.key("Escape")
                self.assertEqual(again.wait_exit(), 0)

    def test_fractional_scale_fits_the_common_desktop_or_is_lowered(self):
        # arguments, window size, the line about the scale (None: no line)
        cases = [
            (["--scale", "1.5"], (960, 960), None),
            (["--scale=1.6875"], (1080, 1080), None),
            (["--scale", "1.75"], (640, 640),
             "Scale 1.75 does not fit the 1920x1080 desktop: using scale 1."),
            (["--scale", "2"], (640, 640),
             "Scale 2 does not fit the 1920x1080 desktop: using scale 1."),
        ]
        for arguments, size, line in cases:
            with self.subTest(arguments=arguments), GameRun(arguments=arguments) as run:
                report = Report(run)
                run.start()
                report.wait_frames(1)
                self.wait_window_size(run, size)
                said = [text for text in run.stdout.splitlines() if "fit" in text]
                self.assertEqual(said, [line] if line else [])
                run.key("Escape")
                self.assertEqual(run.wait_exit(), 0)


class SmallDesktop(unittest.TestCase):
    """Desktops smaller than the 640 x 640 frame: the game starts in the
    full-screen view, the whole frame shrunk to the desktop's height."""

    @classmethod
    def setUpClass(cls):
        with desktop_of((1280, 1024)):
            cls.plain = plain_title()

    def test_whole_title_shows_on_a_desktop_smaller_than_the_window(self):
        for size in ((640, 480), (800, 600)):
            width, height = size
            left = (width - height) // 2
            with self.subTest(desktop=size), desktop_of(size), GameRun() as run:
                report = Report(run)
                run.start()
                reach_title(run, report)
                self.assertEqual(run.geometry(), (0, 0, width, height), "the desktop exactly")
                self.assertIn("The 640x640 window does not fit the %dx%d desktop: using the "
                              "full-screen view." % size, run.stdout.splitlines())
                shown = whole_desktop(run, "window-desktop-%dx%d" % size)
                for x, y in [(0, 0), (left - 1, height // 2), (left + height, height // 2),
                             (width - 1, height - 1)]:
                    self.assertTrue(is_black(shown.getpixel((x, y))), (x, y))
                # The frame from its top row to its bottom row, title and
                # prompt included, only smaller.
                frame = shown.crop((left, 0, left + height, height))
                self.assertLess(differing_fraction(frame, self.plain.resize(
                    (height, height), Image.BILINEAR)), 0.05)
                top = frame.crop((0, 0, height, height // 8)).resize((640, 80), Image.BILINEAR)
                self.assertLess(differing_fraction(top, self.plain.crop((0, 0, 640, 80))), 0.1,
                                "the title's top")
                run.key("Escape")
                self.assertEqual(run.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
