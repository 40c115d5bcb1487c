"""Drives the real munchor-vesper under the X server in DISPLAY.

Each GameRun gets a fresh working folder (with its own data folder of links
into the build's data, so a test can hide a file or put a pipe in its place)
and a fresh home, starts the program there, and offers keys, clicks,
screenshots, the program's output, its exit code and the files it saved.

The machine-wide high-score folder is compiled into the program.  Test builds
point it into their own build tree (MUNCHOR_SHARED_FOLDER); a run asks for
it with shared=True and otherwise makes sure that it does not exist, so that
the scores go to the run's home.  The real /var/games folder is never
touched.
"""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from PIL import Image

BUILD = os.environ.get("MUNCHOR_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
PROGRAM = os.path.join(BUILD, "munchor-vesper")
CAPTION = "Munchor Vesper Version 5.0"
SETTINGS_NAME = "Munchor5.0.02.config"
SCORES_NAME = "Munchor5.0.02.HishScores"
FRAME = 0.025  # seconds a frame at the "Normal" pace
SHARED_FOLDER = os.environ.get("MUNCHOR_SHARED_FOLDER", "")
MACHINE_SHARED_FOLDER = "/var/games/munchor-vesper"


def shared_folder_is_private():
    """True when the program under test keeps its shared high scores in a
    folder of the build's own, which tests may create and remove."""
    if not SHARED_FOLDER or os.path.normpath(SHARED_FOLDER) == MACHINE_SHARED_FOLDER:
        return False
    build = os.path.realpath(BUILD)
    return os.path.realpath(SHARED_FOLDER).startswith(build + os.sep)
HELD_KEYS = {"Up", "Down", "Left", "Right", "z", "x"}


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
        if shared_folder_is_private():
            shutil.rmtree(SHARED_FOLDER, ignore_errors=True)
            if shared:
                os.makedirs(SHARED_FOLDER, mode=0o775)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": "",
            "XDG_DATA_HOME": "",
            "SDL_AUDIODRIVER": self.env.get("SDL_AUDIODRIVER", "dummy"),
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

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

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
    def key(self, name, hold=None):
        """Press a key.  Arrows, Z and X are read from the keyboard's state
        once a frame, so they are held for several frames; Enter, Space and
        the letters come from the key's event, which waits in the queue, and
        a key-down stays in force while the key is held, so a screen that
        comes next would see a long press again: those are tapped."""
        if hold is None:
            hold = 10 * FRAME if name in HELD_KEYS else 2 * FRAME
        subprocess.run(["xdotool", "keydown", name], check=True)
        time.sleep(hold)
        subprocess.run(["xdotool", "keyup", name], check=True)
        time.sleep(2 * FRAME)

    def type(self, text, gap=0.4):
        """Type characters one by one.  A held character key repeats once the
        screen's input delay is over, so each is held only a few frames."""
        for character in text:
            self.key(character, hold=2 * FRAME)
            time.sleep(gap)

    def keys(self, *names, gap=0.3):
        for name in names:
            self.key(name)
            time.sleep(gap)

    def click(self, x, y, button=1):
        """Click at (x, y) in window pixels."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y)], check=True)
        time.sleep(2 * FRAME)
        subprocess.run(["xdotool", "mousedown", str(button)], check=True)
        time.sleep(4 * FRAME)
        subprocess.run(["xdotool", "mouseup", str(button)], check=True)
        time.sleep(2 * FRAME)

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
        """From the thank-you page through both splashes to the title menu."""
        self.wait_for_output("EVERYTHING working...")
        time.sleep(1.0)                      # the thank-you page fades in
        self.key("space")
        self.wait_for_pixel(5, 5, (173, 214, 255))  # the SDL splash's light blue
        time.sleep(0.7)                      # its 20 deaf frames
        self.key("space")
        time.sleep(1.5)                      # fade out, maker splash fades in, deaf frames
        self.key("space")
        time.sleep(1.0)                      # fade out; the title shows without a fade
