"""Drives the browser build of the game in a real browser.

A SiteServer serves the built site (build-web/site, or MUNCHOR_WEB_SITE) on
127.0.0.1 at a free port.  A Browser is Debian's Chromium (through
chromedriver and Selenium) or Debian's Firefox ESR (through its own
WebDriver BiDi endpoint: Debian has no geckodriver), headless, each with a
fresh profile of its own, so tests can run side by side.

The page opened with the query report=1 pushes the game's report lines,
"<frame> <ScreenName>", onto window.munchorReports right after each frame
is presented.  Everything here waits on those lines (polled inside a wait
loop), never on the clock: keys are held for a number of the game's own
frames, and a frame is captured in the very frame it is presented.
"""
import base64
import functools
import http.server
import io
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.parse

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("MUNCHOR_SOURCE", os.path.normpath(os.path.join(HERE, "..", "..")))
SITE = os.environ.get("MUNCHOR_WEB_SITE", os.path.join(SOURCE, "build-web", "site"))
FRAME_SIZE = 640          # the game's picture is FRAME_SIZE x FRAME_SIZE
POLL = 0.01               # seconds between two looks at the reports
TIMEOUT = 60              # seconds the slowest wait may take on a loaded machine
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"

# Lighthouse's mobile profile, a mid-tier phone on a slow mobile network:
# 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up (in bytes a second, as
# DevTools takes them), the CPU 4 times slower.
MOBILE_NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
                  "uploadThroughput": 750e3 / 8}
MOBILE_CPU_SLOWDOWN = 4

# WebDriver's key values; Selenium's Keys hold the same ones.
KEYS = {
    "Up": "\ue013", "Down": "\ue015", "Left": "\ue012", "Right": "\ue014",
    "Enter": "\ue007", "Escape": "\ue00c", "Space": " ", "Backspace": "\ue003",
    "Shift": "\ue008", "F11": "\ue03b",
}


def key_value(name):
    """A key's WebDriver value: the names above, or a character itself."""
    return KEYS.get(name, name)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def site_is_built():
    return os.path.isfile(os.path.join(SITE, "index.html"))


def require_site():
    """Fails the calling test when no site has been built: a browser test
    that ran nothing must not read as passed."""
    if not site_is_built():
        raise AssertionError("no browser build in %s (bash scripts/build-web.sh)" % SITE)


# -- the static server ---------------------------------------------------------
class _SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript",
                           ".data": "application/octet-stream", ".css": "text/css",
                           ".html": "text/html", ".json": "application/json",
                           ".pack": "application/octet-stream",
                           ".webmanifest": "application/manifest+json"})

    def end_headers(self):
        # Each test starts from what is on disk now.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass

    def do_GET(self):
        # A file viewed on its own makes the browser ask for the server's
        # icon: an empty answer (the game's page names its own icon).
        if self.path == "/favicon.ico":
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()

    def copyfile(self, source, outputfile):
        # A file held back (SiteServer.hold_back) stops after its first
        # bytes until the test lets the rest go.
        held = getattr(self.server, "held_back", None)
        if held and self.path.split("?")[0].lstrip("/") == held[0]:
            outputfile.write(source.read(held[1]))
            outputfile.flush()
            held[2].wait(TIMEOUT)
        super().copyfile(source, outputfile)


class SiteServer:
    """The site on 127.0.0.1 at a free port, served from a thread."""

    def __init__(self, folder=None, host="127.0.0.1"):
        self.folder = folder or SITE
        self.host = host  # the name pages open it by (a browser may map it to 127.0.0.1)
        handler = functools.partial(_SiteHandler, directory=self.folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def hold_back(self, name, size):
        """From now on the file `name` is served only up to `size` bytes
        until the returned event is set (or the longest wait has passed)."""
        release = threading.Event()
        self.httpd.held_back = (name, size, release)
        return release

    def url(self, query=None, page="index.html"):
        address = "http://%s:%d/%s" % (self.host, self.port, page)
        if query:
            address += "?" + (query if isinstance(query, str) else urllib.parse.urlencode(query))
        return address

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# -- scripts run in the page ---------------------------------------------------
# Each in a file of its own in tests/web/page/, which says what it does and
# what it is given (tests/web/test_page_scripts.js checks them in Node).
PAGE_SCRIPTS = os.path.join(HERE, "page")


def page_script(name):
    with open(os.path.join(PAGE_SCRIPTS, name), encoding="utf-8") as f:
        return f.read()


CAPTURE_HOOK = page_script("capture.js")
RUN_TO = page_script("run-to.js")
RUN_UNTIL_SCREEN = page_script("run-until-screen.js")
AUDIO_WATCH = page_script("audio-watch.js")

# One look inside the page lasts until the game reports what the look waits
# for, or at most this long without it; the caller's wait loop, which holds
# the timeout and the failure message, then looks again.  A loaded machine
# only makes for more looks.
ONE_LOOK_MS = 1000
FRAMES_A_LOOK = 600   # within the script timeout even on a slow machine


def on_each_report(each, setup=""):
    """A script to run before the page's own: `setup` once, then `each` for
    every report line the game pushes (the line in `line`), in the same turn
    that pushed it."""
    return r"""
(() => {
  let reports;
  %s
  Object.defineProperty(window, 'munchorReports', {
    configurable: true,
    get() { return reports; },
    set(value) {
      reports = value;
      const push = value.push;
      value.push = function () {
        for (let i = 0; i < arguments.length; i++) {
          const line = String(arguments[i]);
          %s
        }
        return push.apply(this, arguments);
      };
    },
  });
})();
""" % (setup, each)


def image_from_data_url(url):
    return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")


class Browser:
    """What the tests do with either engine; the engines fill in the
    primitives (navigate, script, keys, pointer, console)."""

    engine = "?"

    def __init__(self, server, width=900, height=800):
        self.server = server
        self.width, self.height = width, height
        self.profile = tempfile.mkdtemp(prefix="munchor-web-%s-" % self.engine)
        self.lines = []       # every report line read so far, in order
        self.stepping = False  # whether the open page holds the game after each frame
        self.hold_asked = None  # what this tab's pages were asked to do: hold or not, or unknown

    # -- to be filled in by an engine --
    def navigate(self, url):
        raise NotImplementedError

    def script(self, body, *args):
        """Runs a function body in the page (arguments in `arguments`),
        returning its value (a promise is waited for)."""
        raise NotImplementedError

    def key_down(self, name):
        raise NotImplementedError

    def key_up(self, name):
        raise NotImplementedError

    def pointer(self, steps, kind="mouse"):
        """steps: ("move", x, y), ("down",), ("up",) in page pixels."""
        raise NotImplementedError

    def console_errors(self):
        """Error lines the page logged (console.error, uncaught exceptions,
        failed loads) since the start."""
        raise NotImplementedError

    def set_window_size(self, width, height):
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError

    # -- shared --
    def open(self, seed=None, report=True, step=True, **query):
        """Opens the game's page.  With step (the default) the game is held
        (ask_to_hold) after each frame's report and moves on only as the waits below let
        it, so keys land on the frames meant however loaded the machine is;
        without it (a benchmark) the game runs at its own pace."""
        if report:
            query["report"] = 1
        if seed is not None:
            query["seed"] = seed
        self.stepping = report and step
        self.ask_to_hold(self.stepping)
        self.lines = []
        self.navigate(self.server.url(query))

    def ask_to_hold(self, hold):
        """Asks the pages this tab opens from now on to hold the game after
        each frame, or not.  The page takes the wish only from the tab's
        session storage, written by a script of a page of the site (no
        address can give it): from the page shown when it is one, else from
        the site's icon opened first."""
        if self.hold_asked == hold:
            return
        origin = "http://%s:%d" % (self.server.host, self.server.port)
        if self.script("return location.origin;") != origin:
            self.navigate(self.server.url(page="icon.png"))
        self.script("if (arguments[0]) sessionStorage.setItem('munchor-hold-frames', '1');"
                    "else sessionStorage.removeItem('munchor-hold-frames');", hold)
        self.hold_asked = hold

    def begin(self):
        """Lifts the page's cover with a click, as a player starts, once the
        cover invites it (the game has shown its first page and what it
        needs to start is in)."""
        self.wait_until(lambda b: b.script(
            "const c = document.getElementById('cover');"
            "return !!c && !c.hidden && !c.classList.contains('loading');"),
            "the cover's invitation")
        left, top, width, height = self.canvas_rect()
        self.pointer([("move", left + width / 2, top + height / 2), ("down",), ("up",)])
        self.wait_until(lambda b: b.script("return document.getElementById('cover').hidden;"),
                        "the cover to lift")

    def audio_states(self):
        """The states of the sound contexts the page made ("running",
        "suspended", ...)."""
        return self.script("return (window.munchorAudioContexts || []).map(c => c.state);")

    def sounds_started(self):
        """The length in seconds of each sound the page has started."""
        return self.script("return window.munchorSoundsStarted || [];")

    def reload(self):
        self.lines = []
        self.script("location.reload()")

    def new_reports(self):
        """Report lines pushed since the last look (also remembered in lines)."""
        fresh = self.script(
            "const r = window.munchorReports; return r ? r.slice(arguments[0]) : null;",
            len(self.lines))
        if fresh:
            self.lines.extend(fresh)
        return fresh or []

    @property
    def frame(self):
        """The number of the last frame reported, 0 before the first."""
        return int(self.lines[-1].split()[0]) if self.lines else 0

    @property
    def screen(self):
        """The screen that draws the next frame, as last reported."""
        return self.lines[-1].split()[1] if self.lines else None

    def run_to(self, frame):
        """On a held page: lets the game run up to that frame and says
        whether it was reported within a second (a fade takes long; before
        the game has started there is nothing to let run)."""
        return bool(self.script(RUN_TO, frame, ONE_LOOK_MS))

    def wait_until(self, condition, what, timeout=TIMEOUT):
        """Looks at the reports until condition(browser) holds; on a held
        page the game runs one more frame between two looks."""
        end = time.monotonic() + timeout
        while True:
            self.new_reports()
            if condition(self):
                return
            if time.monotonic() > end:
                raise AssertionError("%s: waited %ss for %s; last reports %s; console errors %s"
                                     % (self.engine, timeout, what, self.lines[-5:],
                                        self.console_errors()[:5]))
            if not (self.stepping and self.run_to(self.frame + 1)):
                time.sleep(POLL)

    def _run_while(self, name, leaving, timeout):
        """On a held page: lets the game run frame by frame, the page itself
        looking at each report, until one names the screen (or, leaving,
        names another); as exact as a look between every two frames."""
        end = time.monotonic() + timeout
        while not self.script(RUN_UNTIL_SCREEN, name, leaving, FRAMES_A_LOOK, ONE_LOOK_MS):
            self.new_reports()
            if time.monotonic() > end:
                break
        self.new_reports()

    def wait_screen(self, name, timeout=TIMEOUT):
        if self.stepping:
            self._run_while(name, False, timeout)
        self.wait_until(lambda b: b.screen == name, "screen " + name, timeout)

    def wait_screen_within(self, name, frames, stall=TIMEOUT):
        """Waits until the game reports the screen within that many more of
        its frames: a long stretch of play (a whole game) is bounded by the
        game's own frames, however loaded the machine, and a failure shows
        as soon as they are used up, or when no frame came for `stall`
        seconds."""
        self.new_reports()
        limit = self.frame + frames
        last, since = self.frame, time.monotonic()
        while self.screen != name:
            if self.frame >= limit:
                raise AssertionError("%s: the game did not reach %s within %d frames; last reports %s;"
                                     " console errors %s" % (self.engine, name, frames, self.lines[-5:],
                                                             self.console_errors()[:5]))
            if self.frame != last:
                last, since = self.frame, time.monotonic()
            elif time.monotonic() - since > stall:
                raise AssertionError("%s: no frame for %ss while waiting for %s; last reports %s;"
                                     " console errors %s" % (self.engine, stall, name, self.lines[-5:],
                                                             self.console_errors()[:5]))
            if self.stepping:
                self.script(RUN_UNTIL_SCREEN, name, False, min(FRAMES_A_LOOK, limit - self.frame),
                            ONE_LOOK_MS)
            else:
                time.sleep(POLL)
            self.new_reports()

    def wait_left(self, name, timeout=TIMEOUT):
        """Waits until the game reports a screen other than name."""
        if self.stepping:
            self._run_while(name, True, timeout)
        self.wait_until(lambda b: b.screen != name, "a screen other than " + name, timeout)

    def wait_frames(self, count, timeout=TIMEOUT):
        """Waits until the game has reported count more frames."""
        self.new_reports()
        target = self.frame + count
        if self.stepping:
            self.run_to(target)
        self.wait_until(lambda b: b.frame >= target, "frame %d" % target, timeout)

    def hold(self, name, frames=10):
        """Holds a key down for a number of the game's frames."""
        self.new_reports()
        self.key_down(name)
        self.wait_frames(frames)
        self.key_up(name)
        self.wait_frames(2)

    def tap(self, name):
        """A short press: the letters, Enter and Space act on their key-down
        event, and a long press would still be down on the next screen."""
        self.hold(name, frames=2)

    # -- the canvas --
    def canvas_rect(self):
        """The canvas' box on the page: left, top, width, height."""
        return self.script("const r = document.getElementById('canvas').getBoundingClientRect();"
                           "return [r.left, r.top, r.width, r.height];")

    def page_point(self, x, y):
        """The page point shown at (x, y) of the 640 x 640 frame."""
        left, top, width, height = self.canvas_rect()
        return (left + (x + 0.5) * width / FRAME_SIZE, top + (y + 0.5) * height / FRAME_SIZE)

    def click(self, x, y, frames=4, kind="mouse"):
        """Presses at (x, y) of the frame for some of the game's frames."""
        px, py = self.page_point(x, y)
        self.new_reports()
        self.pointer([("move", px, py), ("down",)], kind)
        self.wait_frames(frames)
        self.pointer([("up",)], kind)
        self.wait_frames(2)

    def canvas_image(self):
        return image_from_data_url(self.script(
            "return document.getElementById('canvas').toDataURL('image/png');"))

    def capture(self, wishes):
        """Asks for frames to be captured as they are drawn: wishes are
        (key, screen, nth) — the nth frame that screen draws."""
        answer = self.script(CAPTURE_HOOK, [{"key": k, "screen": s, "nth": n} for k, s, n in wishes])
        if answer != "ok":
            raise AssertionError("%s: cannot capture %s: %s" % (self.engine, wishes, answer))

    def captured(self, key, timeout=TIMEOUT):
        """The frame captured for a wish, waited for: (frame, image)."""
        found = {}

        def done(browser):
            shot = browser.script(
                "const c = window.munchorCapture; return c && c.shots[arguments[0]] || null;", key)
            if shot:
                found["shot"] = shot
            return bool(shot)
        self.wait_until(done, "the capture of " + key, timeout)
        shot = found["shot"]
        if "png" not in shot:
            raise AssertionError("%s: frame %d for %s was drawn before the capture was asked for"
                                 % (self.engine, shot["frame"], key))
        return shot["frame"], image_from_data_url(shot["png"])

    def close(self):
        try:
            self.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# -- Chromium through chromedriver ---------------------------------------------
class Chromium(Browser):
    engine = "chromium"

    def __init__(self, server, width=900, height=800, touch=False):
        super().__init__(server, width, height)
        # A server known by another name than 127.0.0.1: a plain-http host,
        # which the browser does not count as a secure context.
        named = ["--host-resolver-rules=MAP %s 127.0.0.1" % server.host] \
            if server.host != "127.0.0.1" else []
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--user-data-dir=" + self.profile,
                         "--window-size=%d,%d" % (width, height), "--no-first-run",
                         "--no-default-browser-check", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync",
                         "--force-device-scale-factor=1", "--disable-dev-shm-usage",
                         # A game in a window behind another runs on.
                         "--disable-background-timer-throttling",
                         "--disable-backgrounding-occluded-windows",
                         "--disable-renderer-backgrounding", *named):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(CHROMEDRIVER, port=free_port(),
                          log_path=os.path.join(self.profile, "chromedriver.log"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_script_timeout(TIMEOUT)
        self._entries = []
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": AUDIO_WATCH})
        if touch:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                        {"enabled": True, "maxTouchPoints": 5})

    def navigate(self, url):
        self.driver.get(url)

    def emulate_network(self, conditions):
        """DevTools' network conditions (MOBILE_NETWORK, or offline) for
        this page's loads from now on."""
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", conditions)

    def emulate_mobile(self):
        """The mobile profile's network and CPU for this tab's pages from
        now on, set on a file of the site that is no page of it: the
        network's conditions stay only within the site's own process."""
        self.navigate(self.server.url(page="manifest.webmanifest"))
        self.emulate_network(MOBILE_NETWORK)
        self.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": MOBILE_CPU_SLOWDOWN})

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def _actions(self):
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.driver, duration=0)

    def key_down(self, name):
        self._actions().key_down(key_value(name)).perform()

    def key_up(self, name):
        self._actions().key_up(key_value(name)).perform()

    def pointer(self, steps, kind="mouse"):
        from selenium.webdriver.common.actions import interaction
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        kinds = {"mouse": interaction.POINTER_MOUSE, "touch": interaction.POINTER_TOUCH}
        source = PointerInput(kinds[kind], kind)
        builder = ActionBuilder(self.driver, mouse=source, duration=0)
        for step in steps:
            if step[0] == "move":
                builder.pointer_action.move_to_location(int(round(step[1])), int(round(step[2])))
            elif step[0] == "down":
                builder.pointer_action.pointer_down()
            elif step[0] == "up":
                builder.pointer_action.pointer_up()
            elif step[0] == "pause":
                builder.pointer_action.pause(step[1])
        builder.perform()

    def console_errors(self):
        return [entry["message"] for entry in self.console_entries() if entry["level"] == "SEVERE"]

    def console_entries(self):
        """Every console entry since the start: {"level": "SEVERE",
        "WARNING", "INFO" (console.log) or "DEBUG", "message": ...}."""
        self._entries.extend({"level": entry.get("level"), "message": entry.get("message", "")}
                            for entry in self.driver.get_log("browser"))
        return list(self._entries)

    def set_window_size(self, width, height):
        self.driver.set_window_size(width, height)

    def open_window(self):
        """A second window of the same browser (the same stored files),
        made the one driven; returns its handle.  switch_window goes back."""
        self._lines_of = getattr(self, "_lines_of", {})
        self._lines_of[self.driver.current_window_handle] = self.lines
        self.driver.switch_to.new_window("window")
        self.lines = []
        self.hold_asked = None
        return self.driver.current_window_handle

    def switch_window(self, handle):
        """Drives another window; each window keeps the report lines read from it."""
        self._lines_of[self.driver.current_window_handle] = self.lines
        self.driver.switch_to.window(handle)
        self.lines = self._lines_of.get(handle, [])
        self.hold_asked = None

    def quit(self):
        self.driver.quit()


# -- Firefox through WebDriver BiDi ----------------------------------------------
class FirefoxBidi(Browser):
    """Firefox ESR started with its remote agent on a free port, spoken to
    over a WebSocket in WebDriver BiDi (no geckodriver needed)."""

    engine = "firefox"

    def __init__(self, server, width=900, height=800):
        super().__init__(server, width, height)
        import websocket
        self.log_path = os.path.join(self.profile, "firefox.log")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            # Nothing leaves the machine and nothing is updated meanwhile.
            for name, value in (("browser.shell.checkDefaultBrowser", False),
                                ("app.update.disabledForTesting", True),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("toolkit.telemetry.enabled", False),
                                ("browser.startup.homepage_override.mstone", "ignore"),
                                ("browser.aboutwelcome.enabled", False),
                                ("network.captive-portal-service.enabled", False),
                                ("network.connectivity-service.enabled", False),
                                ("services.settings.server", "data:,")):
                prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "--width=%d" % width, "--height=%d" % height,
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            env=dict(os.environ, MOZ_HEADLESS="1"))
        address = self._wait_address()
        self.socket = websocket.create_connection(address + "/session", suppress_origin=True,
                                                  timeout=TIMEOUT)
        self.next_id = 0
        self._errors = []
        self.command("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        self.command("session.subscribe", {"events": ["log.entryAdded"]})
        tree = self.command("browsingContext.getTree", {})
        self.context = tree["contexts"][0]["context"]
        self.command("script.addPreloadScript", {"functionDeclaration": "() => {%s}" % AUDIO_WATCH})

    def _wait_address(self):
        end = time.monotonic() + TIMEOUT
        marker = b"WebDriver BiDi listening on "
        while time.monotonic() < end:
            if self.process.poll() is not None:
                raise AssertionError("firefox ended at start: " + self._log_tail())
            with open(self.log_path, "rb") as f:
                text = f.read()
            at = text.find(marker)
            if at >= 0 and b"\n" in text[at:]:
                return text[at + len(marker):].split(b"\n", 1)[0].decode().strip()
            time.sleep(POLL)
        raise AssertionError("firefox never opened its remote agent: " + self._log_tail())

    def _log_tail(self):
        with open(self.log_path, "rb") as f:
            return f.read()[-2000:].decode("utf-8", "replace")

    def _event(self, message):
        if message.get("method") == "log.entryAdded":
            entry = message["params"]
            if entry.get("level") == "error":
                self._errors.append("%s: %s" % (entry.get("type"), entry.get("text")))

    def command(self, method, params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("type") == "event":
                self._event(message)
            elif message.get("id") == ident:
                if message.get("type") == "error":
                    raise AssertionError("firefox: %s failed: %s %s" % (
                        method, message.get("error"), message.get("message")))
                return message["result"]

    def navigate(self, url):
        self.command("browsingContext.navigate",
                     {"context": self.context, "url": url, "wait": "complete"})

    @staticmethod
    def _local(value):
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [FirefoxBidi._local(v) for v in value]}
        if isinstance(value, dict):
            return {"type": "object", "value": [[k, FirefoxBidi._local(v)] for k, v in value.items()]}
        raise TypeError(value)

    @staticmethod
    def _remote(value):
        kind = value.get("type")
        if kind in ("undefined", "null"):
            return None
        if kind in ("string", "boolean"):
            return value["value"]
        if kind == "number":
            number = value["value"]
            return int(number) if isinstance(number, (int, float)) and float(number).is_integer() \
                else number
        if kind == "array":
            return [FirefoxBidi._remote(v) for v in value.get("value", [])]
        if kind == "object":
            return {k if isinstance(k, str) else FirefoxBidi._remote(k): FirefoxBidi._remote(v)
                    for k, v in value.get("value", [])}
        return value

    def script(self, body, *args):
        result = self.command("script.callFunction", {
            "functionDeclaration": "function () {\n%s\n}" % body,
            "arguments": [self._local(a) for a in args],
            "target": {"context": self.context}, "awaitPromise": True,
            "resultOwnership": "none"})
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise AssertionError("script failed in firefox: %s" % details.get("text"))
        return self._remote(result["result"])

    def _perform(self, source):
        self.command("input.performActions", {"context": self.context, "actions": [source]})

    def key_down(self, name):
        self._perform({"type": "key", "id": "keyboard",
                       "actions": [{"type": "keyDown", "value": key_value(name)}]})

    def key_up(self, name):
        self._perform({"type": "key", "id": "keyboard",
                       "actions": [{"type": "keyUp", "value": key_value(name)}]})

    def pointer(self, steps, kind="mouse"):
        actions = []
        for step in steps:
            if step[0] == "move":
                actions.append({"type": "pointerMove", "x": int(round(step[1])),
                                "y": int(round(step[2])), "duration": 0})
            elif step[0] == "down":
                actions.append({"type": "pointerDown", "button": 0})
            elif step[0] == "up":
                actions.append({"type": "pointerUp", "button": 0})
            elif step[0] == "pause":
                actions.append({"type": "pause", "duration": int(step[1] * 1000)})
        self._perform({"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                       "actions": actions})

    def console_errors(self):
        # Events that came while no command was waiting are read now.
        self.script("return 0;")
        return list(self._errors)

    def set_window_size(self, width, height):
        self.command("browsingContext.setViewport",
                     {"context": self.context, "viewport": {"width": width, "height": height}})

    def quit(self):
        try:
            try:
                self.command("browser.close", {})
            except Exception:
                pass
            self.socket.close()
        finally:
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.log.close()


ENGINES = {"chromium": Chromium, "firefox": FirefoxBidi}


class BrowserTestCase(unittest.TestCase):
    """A test with browsers of its own; every page it opened must have
    logged no error by the end."""

    engine = "chromium"

    def setUp(self):
        require_site()
        self.pages = []

    def open_browser(self, engine=None, **options):
        server = SiteServer()
        self.addCleanup(server.close)
        page = ENGINES[engine or self.engine](server, **options)
        self.addCleanup(page.close)
        self.pages.append(page)
        return page

    def tearDown(self):
        for page in self.pages:
            self.assertEqual([], page.console_errors(), "%s logged errors" % page.engine)
