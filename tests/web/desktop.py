"""Runs the desktop build frame by frame, to take its frames of the same
moments that the browser tests capture.

The game writes one report line after each frame ("<frame> <ScreenName>",
see MUNCHOR_REPORT) with one write().  Here the report is a named pipe of
one page, kept so full that the next line does not fit: the game presents a
frame, then waits in the write of its line.  The driver then stops the
game (SIGSTOP), takes the lines out, fills the page again so that exactly
one line fits, and lets it go on (SIGCONT): the game writes that line, draws
the next frame and waits again.  While it waits its window shows exactly
that frame, keys pressed meanwhile reach it in the next frame, and nothing
depends on how fast the machine is.

Each DesktopGame has its own Xvfb (24 bits), working folder and home; the
fonts may be swapped for others, which shows where the text lies, and the
home may hold a high-score table to start from.
"""
import array
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
# After this folder: the end-to-end tests have modules of the same names.
sys.path.append(os.path.join(HERE, "..", "e2e"))
from shared_folder import SHARED_FOLDER, SharedFolderLock, shared_folder_is_private  # noqa: E402
SOURCE = os.environ.get("MUNCHOR_SOURCE", os.path.normpath(os.path.join(HERE, "..", "..")))
BUILD = os.environ.get("MUNCHOR_BUILD", os.path.join(SOURCE, "build-test"))
PROGRAM = os.path.join(BUILD, "munchor-vesper")
CAPTION = "Munchor Vesper Version 5.0"
FONT_FILES = ("Game_Font.font", "Autism_Screen_Font.font")
HIGH_SCORE_FILE = "Munchor5.0.02.HishScores"
TIMEOUT = 60
POLL = 0.002

F_SETPIPE_SZ = 1031
PAGE = os.sysconf("SC_PAGE_SIZE")
# The longest line the game writes is "<frame> PlayingGameScreen": the
# number's digits and 19 more bytes; the shortest screen line has 13 more.
LONGEST_NAME_AND_GAPS = 19
# Room left in the pipe while the game waits: less than any line's length.
WAITING_ROOM = 6

XDOTOOL_KEYS = {"Enter": "Return", "Space": "space", "Escape": "Escape", "Up": "Up",
                "Down": "Down", "Left": "Left", "Right": "Right", "Backspace": "BackSpace",
                "Shift": "Shift_L", "F11": "F11"}


def program_is_built():
    return os.access(PROGRAM, os.X_OK)


class PrivateX:
    """An Xvfb of our own at 24 bits, kept when its last client leaves."""

    def __init__(self, width=1024, height=768):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as answer:
            while not number.endswith(b"\n"):
                chunk = answer.read(1)
                if not chunk:
                    raise AssertionError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()


class LockStepReport:
    """The report pipe that holds the game at the end of each frame."""

    def __init__(self, path):
        self.path = path
        os.mkfifo(path, 0o600)
        # Read and write ends at once: the game's open never waits, and the
        # page can be filled before the game starts.
        self.fd = os.open(path, os.O_RDWR | os.O_NONBLOCK)
        self.capacity = fcntl.fcntl(self.fd, F_SETPIPE_SZ, PAGE)
        if self.capacity != PAGE:
            raise AssertionError("the report pipe could not be made one page long")
        self.filler = 0
        self._fill(WAITING_ROOM)

    def _fill(self, room):
        """Fills the empty pipe's page up to room bytes with empty lines.  A
        small write joins the last page while that has room; a page left
        with less room than a line keeps the next write waiting."""
        self.filler = self.capacity - room
        data = b"\n" * self.filler
        while data:
            data = data[os.write(self.fd, data):]

    def waiting_bytes(self):
        count = array.array("i", [0])
        fcntl.ioctl(self.fd, termios.FIONREAD, count)
        return count[0]

    def take(self):
        """Takes everything out of the pipe; returns the report lines in it."""
        data = b""
        while True:
            try:
                chunk = os.read(self.fd, self.capacity)
            except BlockingIOError:
                break
            if not chunk:
                break
            data += chunk
        lines = []
        for line in data.split(b"\n"):
            parts = line.split(b" ")
            if len(parts) == 2 and parts[0].isdigit():
                lines.append((int(parts[0]), parts[1].decode()))
        return lines

    def room_for(self, frame):
        """Leaves room for the line of this frame and not one more."""
        self._fill(len(str(frame)) + LONGEST_NAME_AND_GAPS)

    def line_written(self):
        return self.waiting_bytes() > self.filler

    def close(self):
        os.close(self.fd)


class DesktopGame:
    """The desktop build in lock step under a private Xvfb."""

    def __init__(self, seed, fonts=None, program=None, width=1024, height=768, scores=None):
        # The build's shared score folder is kept absent, as in the
        # end-to-end runs, under their lock: the scores go to this run's home.
        self.shared_lock = SharedFolderLock(alone=False)
        if shared_folder_is_private():
            shutil.rmtree(SHARED_FOLDER, ignore_errors=True)
        self.root = tempfile.mkdtemp(prefix="munchor-desktop-")
        self.work = os.path.join(self.root, "work")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        if scores is not None:
            # The player's own table (bytes, as the game writes them).
            folder = os.path.join(self.home, ".local", "share", "munchor-vesper")
            os.makedirs(folder)
            with open(os.path.join(folder, HIGH_SCORE_FILE), "wb") as table:
                table.write(scores)
        self._lay_out_data(fonts)
        self.x = PrivateX(width, height)
        self.report = LockStepReport(os.path.join(self.root, "report"))
        env = dict(os.environ)
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "SDL_VIDEODRIVER"):
            env.pop(name, None)
        env.update({"DISPLAY": self.x.display, "HOME": self.home,
                    "SDL_AUDIODRIVER": "dummy", "MUNCHOR_REPORT": self.report.path,
                    "MUNCHOR_SEED": str(seed)})
        self.env = env
        self.err_path = os.path.join(self.root, "stderr.txt")
        with open(self.err_path, "wb") as err:
            self.process = subprocess.Popen(
                [program or PROGRAM, "--scale", "1", "--window"], cwd=self.work, env=env,
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        self.window = None
        self.shown = 1          # the frame the window shows while the game waits
        self.drawn_by = None    # the screen that drew it
        self.counts = {}        # frames drawn by the current screen, by screen
        self.wishes = []
        self.shots = {}
        self.lines = []         # (frame, screen) of every report line
        self._settle()

    def _lay_out_data(self, fonts):
        """data/ with links to the build's pictures, sounds, music and maps;
        the fonts are the build's or, when given, others in their place."""
        source = os.path.realpath(os.path.join(BUILD, "data"))
        target = os.path.join(self.work, "data")
        os.makedirs(os.path.join(target, "fonts"))
        for name in os.listdir(source):
            if name != "fonts":
                os.symlink(os.path.join(source, name), os.path.join(target, name))
        for index, name in enumerate(FONT_FILES):
            font = fonts[index] if fonts else os.path.join(source, "fonts", name)
            os.symlink(os.path.realpath(font), os.path.join(target, "fonts", name))

    # -- the lock step --------------------------------------------------------
    def _state(self):
        """The main thread's state letter and where it sleeps."""
        try:
            with open("/proc/%d/stat" % self.process.pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            with open("/proc/%d/wchan" % self.process.pid) as f:
                return state, f.read()
        except OSError:
            return "X", ""

    def _check_running(self, end, what):
        if self.process.poll() is not None:
            raise AssertionError("the desktop game ended: " + self.stderr)
        if time.monotonic() > end:
            raise AssertionError("the desktop game did not %s within %ss" % (what, TIMEOUT))

    def _settle(self):
        """Waits until the game waits in the write of its next line, stops
        it there and takes in what it reported before."""
        end = time.monotonic() + TIMEOUT
        while True:
            state, wchan = self._state()
            if state == "S" and "pipe_write" in wchan and (self.shown == 1 or self.report.line_written()):
                break
            self._check_running(end, "wait on its report")
            time.sleep(POLL)
        os.kill(self.process.pid, signal.SIGSTOP)
        while self._state()[0] not in ("T", "t"):
            self._check_running(end, "stop")
            time.sleep(POLL)
        for frame, screen in self.report.take():
            self._count(frame, screen)

    def _count(self, frame, screen):
        # The line of frame n names the screen that draws frame n + 1, the
        # one shown while the game waits to write line n + 1.
        self.lines.append((frame, screen))
        self.shown = frame + 1
        if screen != self.drawn_by:
            self.counts[screen] = 0
        self.drawn_by = screen
        self.counts[screen] += 1
        for key, wanted, nth in self.wishes:
            if key not in self.shots and wanted == screen and self.counts[screen] == nth:
                self.shots[key] = (self.shown, self.grab())

    def step(self, frames=1):
        """Lets the game report the frame shown and draw the next one."""
        for _ in range(frames):
            self.report.room_for(self.shown)
            os.kill(self.process.pid, signal.SIGCONT)
            self._settle()

    # -- what the tests use -----------------------------------------------------
    @property
    def screen(self):
        """The screen that draws the next frame (as the browser's report says)."""
        return self.lines[-1][1] if self.lines else None

    def wait_screen(self, name, limit=2000):
        for _ in range(limit):
            if self.screen == name:
                return
            self.step()
        raise AssertionError("the desktop game never reached " + name)

    def wait_left(self, name, limit=2000):
        for _ in range(limit):
            if self.screen != name:
                return
            self.step()
        raise AssertionError("the desktop game never left " + name)

    def wait_frames(self, count):
        self.step(count)

    def _find_window(self):
        if self.window is None:
            found = subprocess.run(["xdotool", "search", "--name", CAPTION], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if not found:
                raise AssertionError("no desktop window")
            self.window = found[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env,
                           capture_output=True)
        return self.window

    def _xdotool(self, *args):
        self._find_window()
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True)

    def key_down(self, name):
        self._xdotool("keydown", XDOTOOL_KEYS.get(name, name))

    def key_up(self, name):
        self._xdotool("keyup", XDOTOOL_KEYS.get(name, name))

    def hold(self, name, frames=10):
        self.key_down(name)
        self.step(frames)
        self.key_up(name)
        self.step(2)

    def tap(self, name):
        self.hold(name, frames=2)

    def capture(self, wishes):
        self.wishes.extend(wishes)

    def captured(self, key, limit=2000):
        for _ in range(limit):
            if key in self.shots:
                return self.shots[key]
            self.step()
        raise AssertionError("the desktop game never drew the frame for " + key)

    def grab(self):
        """The window's picture now (the game waits, so it is one frame)."""
        from Xlib import X, display
        screen = display.Display(self.x.display)
        try:
            window = screen.create_resource_object("window", int(self._find_window()))
            geometry = window.get_geometry()
            raw = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
            return Image.frombytes("RGB", (geometry.width, geometry.height), raw.data, "raw",
                                   "BGRX")
        finally:
            screen.close()

    @property
    def stderr(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode("latin-1")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            os.kill(self.process.pid, signal.SIGCONT)
        self.process.wait()
        self.report.close()
        self.x.close()
        shutil.rmtree(self.root, ignore_errors=True)
        self.shared_lock.release()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
