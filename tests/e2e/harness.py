"""Drives the real munchor-vesper under an X server of the test's own.

Importing this module starts a private Xvfb (24 bits, 1280 x 1024) and
points DISPLAY at it, so that test files running side by side never share a
screen, a keyboard focus or a pointer.

Each GameRun gets a fresh working folder (with its own data folder of links
into the build's data, so a test can hide a file or put a pipe in its place)
and a fresh home, starts the program there, and offers keys, clicks,
screenshots, the program's output, its exit code and the files it saved.

Nothing here waits on the clock for the game's progress: the program is
started with MUNCHOR_REPORT naming a file of the run's, where it appends
"<frame> <screen>" after every frame (the screen the next frame shows) and
"<frame> exit" when its files are saved.  Keys are held for a number of the
game's own frames, and a journey waits for the screen it expects.

The machine-wide high-score folder is compiled into the program.  Test builds
point it into their own build tree (MUNCHOR_SHARED_FOLDER); a run asks for
it with shared=True and otherwise makes sure that it does not exist, so that
the scores go to the run's home.  Runs of several test processes agree
through a lock file beside that folder: ordinary runs hold it shared, a run
that uses the folder holds it alone, so no run ever sees another's folder.
The real /var/games folder is never touched.
"""
import atexit
import ctypes
import math
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from PIL import Image

from shared_folder import (MACHINE_SHARED_FOLDER, SHARED_FOLDER,  # noqa: F401
                           SharedFolderLock, shared_folder_is_private)

BUILD = os.environ.get("MUNCHOR_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
PROGRAM = os.path.join(BUILD, "munchor-vesper")
CAPTION = "Munchor Vesper Version 5.0"
SETTINGS_NAME = "Munchor5.0.02.config"
SCORES_NAME = "Munchor5.0.02.HishScores"
HELD_KEYS = {"Up", "Down", "Left", "Right", "z", "x"}
HELD_FRAMES = 10      # arrows, Z and X: read from the keyboard's state each frame
TYPING_FRAMES = 14    # the name entry is deaf for 10 frames after each character
STARTUP_PAGES = ("ThankYouScreen", "SDLSplashScreen", "MakerSplashScreen")
# Leaving a start-up page leaves the game deaf for 20 frames: a held key
# that comes and goes meanwhile is never seen (an event key waits).
DEAF_FRAMES_AFTER_SPLASH = 20
POLL = 0.02           # seconds between two looks at the report
# However slow the machine, a frame of the game comes within this many
# seconds; a wait for N frames gives up after N times it (and a minute).
SLOWEST_FRAME = 0.5


def _die_with_parent():
    """An X server started here ends with the test process, even when that
    process is killed (a test that timed out)."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def start_display(size=(1280, 1024)):
    """A private Xvfb of this size (width, height) at 24 bits that does not
    reset when its last client leaves; returns its process and its display
    name."""
    with tempfile.TemporaryFile() as number:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(number.fileno()), "-screen", "0", "%dx%dx24" % tuple(size),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(number.fileno(),), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        end = time.time() + 30
        while time.time() < end and server.poll() is None:
            number.seek(0)
            text = number.read().decode().strip()
            if text.isdigit():
                return server, ":" + text
            time.sleep(0.05)
    server.kill()
    raise AssertionError("Xvfb did not start")


def stop_display(server):
    if server.poll() is None:
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


def keyboard_without_autorepeat():
    """Turns the X server's key repeat off.  A key held through a slow
    stretch of the machine would otherwise come and go again after the
    repeat delay, and a menu would see two presses."""
    from Xlib import X, display
    screen = display.Display()
    try:
        screen.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
        screen.sync()
    finally:
        screen.close()


DISPLAY_SERVER, os.environ["DISPLAY"] = start_display()
atexit.register(stop_display, DISPLAY_SERVER)


class desktop_of:
    """A private Xvfb of this size (width, height) as DISPLAY while the
    block runs, for a test about the size of the desktop; the display of
    the test process comes back after it.  A GameRun takes DISPLAY when it
    is made, so make it inside the block."""

    def __init__(self, size):
        self.size = size

    def __enter__(self):
        self.server, display = start_display(self.size)
        self.saved = os.environ["DISPLAY"]
        os.environ["DISPLAY"] = display
        return self

    def __exit__(self, *exc):
        os.environ["DISPLAY"] = self.saved
        stop_display(self.server)


class GameRun:
    def __init__(self, hide=(), environment=None, home=None, program=None, pipes=(), shared=False,
                 arguments=()):
        if shared and not shared_folder_is_private():
            raise unittest.SkipTest("the program was built with the machine's shared folder")
        self.shared = shared
        self.root = tempfile.mkdtemp(prefix="munchor-e2e-")
        self.work = os.path.join(self.root, "work")
        self.home = home or os.path.join(self.root, "home")
        os.makedirs(self.home, exist_ok=True)
        self._link_data(set(hide) | set(pipes))
        for path in pipes:
            os.mkfifo(os.path.join(self.work, path))
        self.shared_lock = SharedFolderLock(alone=shared)
        if shared_folder_is_private():
            # Under the lock a folder there is one a killed run left behind.
            shutil.rmtree(SHARED_FOLDER, ignore_errors=True)
            if shared:
                os.makedirs(SHARED_FOLDER, mode=0o775)
        self.report_path = os.path.join(self.root, "report.txt")
        self._report_offset = 0
        self._report_rest = b""
        self.frame = 0             # the last frame the game reported
        self.screen = None         # the screen its next frame shows
        self.screens = []          # every screen it reported, in order, once per visit
        self.exited = False        # it reported its exit (the files are saved)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": "",
            "XDG_DATA_HOME": "",
            "SDL_AUDIODRIVER": self.env.get("SDL_AUDIODRIVER", "dummy"),
            "MUNCHOR_REPORT": self.report_path,
        })
        self.env.pop("SDL_VIDEODRIVER", None)
        if environment:
            self.env.update(environment)
        self.program = program or PROGRAM
        self.arguments = list(arguments)
        self.process = None
        self.window = None
        self.out_path = os.path.join(self.root, "stdout.txt")
        self.err_path = os.path.join(self.root, "stderr.txt")

    # -- set-up -------------------------------------------------------------
    def _link_data(self, hide):
        source = os.path.realpath(os.path.join(BUILD, "data"))
        for folder, _, files in os.walk(source, followlinks=True):
            relative = os.path.relpath(folder, source)
            target = os.path.join(self.work, "data", relative)
            os.makedirs(target, exist_ok=True)
            for name in files:
                path = os.path.normpath(os.path.join("data", relative, name))
                if path not in hide:
                    os.symlink(os.path.join(folder, name), os.path.join(target, name))

    @property
    def settings_file(self):
        return os.path.join(self.home, ".config", "munchor-vesper", SETTINGS_NAME)

    @property
    def scores_file(self):
        if self.shared:
            return os.path.join(SHARED_FOLDER, SCORES_NAME)
        return os.path.join(self.home, ".local", "share", "munchor-vesper", SCORES_NAME)

    # -- running ------------------------------------------------------------
    def start(self, wait_window=True):
        keyboard_without_autorepeat()  # of whichever display the test uses now
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.process = subprocess.Popen([self.program] + self.arguments, cwd=self.work, env=self.env,
                                            stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        if wait_window:
            self.window = self.wait_window()
        return self

    def wait_window(self, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if self.process.poll() is not None:
                raise AssertionError("program ended before its window showed: " + self.stderr)
            found = subprocess.run(["xdotool", "search", "--name", CAPTION],
                                   capture_output=True, text=True).stdout.split()
            if found:
                window = found[0]
                subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
                return window
            time.sleep(0.1)
        raise AssertionError("no window captioned %r" % CAPTION)

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("program did not end within %ss" % timeout)

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)
        if self.shared:
            shutil.rmtree(SHARED_FOLDER, ignore_errors=True)
        self.shared_lock.release()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- the game's report ------------------------------------------------------
    def read_report(self):
        """Takes in the lines the game appended since the last look."""
        try:
            with open(self.report_path, "rb") as f:
                f.seek(self._report_offset)
                data = f.read()
        except FileNotFoundError:
            return
        self._report_offset += len(data)
        lines = (self._report_rest + data).split(b"\n")
        self._report_rest = lines.pop()
        for line in lines:
            number, _, what = line.decode("ascii", "replace").partition(" ")
            self.frame = int(number)
            if what == "exit":
                self.exited = True
            elif what != self.screen:
                self.screen = what
                self.screens.append(what)

    def _wait(self, done, what, timeout):
        """Looks at the report until done() holds; gives up when the program
        ends first or after timeout seconds."""
        end = time.time() + timeout
        while True:
            self.read_report()
            if done():
                return
            if self.process.poll() is not None:
                self.read_report()
                if done():
                    return
                raise AssertionError("the program ended (code %s) while waiting for %s; last "
                                     "screen %s at frame %d\n%s"
                                     % (self.process.returncode, what, self.screen, self.frame,
                                        self.stderr))
            if time.time() > end:
                raise AssertionError("waited %ss for %s; the game is at frame %d on %s"
                                     % (timeout, what, self.frame, self.screen))
            time.sleep(POLL)

    def wait_frames(self, count, timeout=None):
        """Waits until the game has run count more frames."""
        self.read_report()
        target = self.frame + count
        self._wait(lambda: self.frame >= target, "%d frames" % count,
                   timeout or 60 + count * SLOWEST_FRAME)

    def wait_screen(self, *names, frames=1, timeout=90):
        """Waits until the game shows one of the named screens and has
        drawn it for `frames` frames; returns the screen's name."""
        since = []

        def there():
            if self.screen not in names:
                since.clear()
                return False
            if not since or since[0] != self.screen:
                since[:] = [self.screen, self.frame]
            return self.frame - since[1] >= frames
        self._wait(there, " or ".join(names), timeout)
        return self.screen

    def wait_left(self, name, timeout=90):
        """Waits until the game no longer shows the named screen; returns
        the screen it went to."""
        self._wait(lambda: self.screen is not None and self.screen != name, "the end of " + name,
                   timeout)
        return self.screen

    def wait_started(self, timeout=60):
        """Waits for the first frame (start-up is over, the loop runs)."""
        self._wait(lambda: self.frame >= 1, "the first frame", timeout)

    # -- output ---------------------------------------------------------------
    @property
    def stdout(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("latin-1")

    @property
    def stderr(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode("latin-1")

    def wait_for_output(self, text, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if text in self.stdout:
                return
            time.sleep(0.05)
        raise AssertionError("%r never appeared on standard output" % text)

    # -- input ----------------------------------------------------------------
    def _xdotool(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), check=True)

    def _can_count_frames(self):
        return self.process is not None and self.process.poll() is None

    def settle(self, count):
        """Waits for count more frames, or for the end of the program (a key
        such as Escape may end it)."""
        if not self._can_count_frames():
            return
        self.read_report()
        target = self.frame + count
        self._wait(lambda: self.frame >= target or self.exited or self.process.poll() is not None,
                   "%d frames" % count, 60 + count * SLOWEST_FRAME)

    def key(self, name, hold=None):
        """Press a key.  Arrows, Z and X are read from the keyboard's state
        once a frame, so they are held for `hold` of the game's frames (10
        unless said); Enter, Space, Escape and the letters come from the
        key's event, which waits in the game's queue until a frame takes
        it, and a key-down stays in force until the next event, so those
        are tapped: down and up at once, never held longer by a slow
        machine.  Returns when the game has taken the key."""
        if hold is None and name not in HELD_KEYS:
            self.tap(name)
            return
        frames = HELD_FRAMES if hold is None else max(1, int(math.ceil(hold)))
        self._xdotool("keydown", name)
        try:
            self.settle(frames + 1)  # the first one may have pumped before the press
        finally:
            self._xdotool("keyup", name)
        self.settle(2)  # the release is seen before the next press

    def tap(self, name):
        """Key down and up at once: the game takes one key-down event."""
        self._xdotool("key", "--delay", "0", name)
        self.settle(2)

    def type(self, text, gap=None):
        """Type characters one by one, each after the name entry's deaf
        frames of the one before (gap: frames between two characters)."""
        for character in text:
            self.tap(character)  # Z and X too: the name entry reads their events
            self.settle(TYPING_FRAMES if gap is None else max(1, int(math.ceil(gap))))

    def keys(self, *names, gap=None):
        """Press keys one after another, `gap` frames apart (2 unless said)."""
        for name in names:
            self.key(name)
            if gap is not None:
                self.settle(max(1, int(math.ceil(gap))))

    def click(self, x, y, button=1, hold=4):
        """Click at (x, y) in window pixels, the button held for `hold` frames."""
        self._xdotool("mousemove", "--window", self.window, str(x), str(y))
        self.settle(2)
        self._xdotool("mousedown", str(button))
        try:
            self.settle(hold + 1)
        finally:
            self._xdotool("mouseup", str(button))
        self.settle(2)

    def close_window(self, timeout=10):
        """Ask the window to close, as a window manager's close box does, and
        wait for the window to go.  The round trip of sync() makes sure that
        the server has taken the request before this connection closes."""
        from Xlib import X, display, protocol
        screen = display.Display()
        try:
            window = screen.create_resource_object("window", int(self.window))
            protocols = screen.intern_atom("WM_PROTOCOLS")
            delete = screen.intern_atom("WM_DELETE_WINDOW")
            event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            window.send_event(event, event_mask=X.NoEventMask)
            screen.sync()
        finally:
            screen.close()
        end = time.time() + timeout
        while time.time() < end:
            if self.process.poll() is not None or not self.window_exists():
                return
            time.sleep(0.05)
        raise AssertionError("the window was still there %ss after the close request" % timeout)

    def window_exists(self):
        return subprocess.run(["xdotool", "getwindowname", self.window],
                              capture_output=True).returncode == 0

    # -- looking ----------------------------------------------------------------
    def geometry(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                             capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self, save_as=None):
        """The window's picture as a PIL image (taken from the root window)."""
        path = os.path.join(self.root, "shot.png")
        subprocess.run(["import", "-window", "root", path], check=True, capture_output=True)
        x, y, w, h = self.geometry()
        image = Image.open(path).convert("RGB").crop((x, y, x + w, y + h))
        if save_as:
            folder = os.environ.get("MUNCHOR_SHOTS")
            if folder:
                os.makedirs(folder, exist_ok=True)
                image.save(os.path.join(folder, save_as + ".png"))
        return image

    def wait_for_pixel(self, x, y, colour, timeout=15, tolerance=8):
        end = time.time() + timeout
        last = None
        while time.time() < end:
            last = self.screenshot().getpixel((x, y))
            if all(abs(a - b) <= tolerance for a, b in zip(last, colour)):
                return
            time.sleep(0.1)
        raise AssertionError("pixel (%d, %d) stayed %r, wanted %r" % (x, y, last, colour))

    # -- journeys ---------------------------------------------------------------
    def to_title(self):
        """From the thank-you page through both splashes to the title menu:
        Space on each start-up page, then wait for the page after it (a
        key that comes while a page is deaf waits for it in the queue)."""
        self.wait_started()
        while self.screen in STARTUP_PAGES:
            page = self.screen
            self.key("space")
            self.wait_left(page)
        self.assertScreen("TitleScreen")
        self.wait_screen("TitleScreen", frames=DEAF_FRAMES_AFTER_SPLASH + 2)

    def assertScreen(self, *names):
        """The game shows one of the named screens now."""
        self.read_report()
        if self.screen not in names:
            raise AssertionError("expected %s, the game shows %s (screens so far: %s)"
                                 % (" or ".join(names), self.screen, " ".join(self.screens)))
