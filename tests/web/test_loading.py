"""The browser build's download in headless Chromium: a cold load on a
slow phone's network (Lighthouse's mobile profile) reaches the first page,
whose cover shows the bytes coming in and invites the click only once the
game can start, and then plays a game with its sounds and music, the music
starting when it arrives; the service worker then keeps the site, so that
the page opens and plays with the network off; a new build of the site
replaces the old one whole; the app manifest and its icons.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import journeys as j  # noqa: E402

PACK = "munchor-vesper.pack"
# Seconds: a sound started that is longer than this is music (the longest
# sound effect lasts 2.3 s; the tracks last minutes).
MUSIC_AT_LEAST = 10
# The browser gives a sound's length to the sample: the same within this.
LENGTH_TOLERANCE = 0.01
# A game that runs on by itself has drawn this many frames soon after its
# cover lifted.
RUNS_ON = 100


# Run before the page's scripts: every text the cover's byte count shows
# while the game loads, in order.
BAR_WATCH = r"""
window.munchorBarTexts = [];
document.addEventListener('DOMContentLoaded', () => {
  const count = document.querySelector('#progress .bytes');
  const cover = document.getElementById('cover');
  const note = () => {
    if (cover.classList.contains('loading')) window.munchorBarTexts.push(count.textContent);
  };
  note();
  new MutationObserver(note).observe(count, {childList: true, characterData: true, subtree: true});
});
"""


def site_data_folder():
    return os.path.join(os.path.dirname(browser.SITE), "data")


def sound_seconds(name):
    with wave.open(os.path.join(site_data_folder(), "sounds", name)) as sound:
        return sound.getnframes() / float(sound.getframerate())


def pack_header(folder):
    """The pack's header and its length in bytes."""
    with open(os.path.join(folder, PACK), "rb") as f:
        first, line = f.readline(), f.readline()
    return json.loads(line), len(first) + len(line)


def pack_build(folder):
    """The build's name, from the pack's header."""
    return pack_header(folder)[0]["build"]


def cover_state(page):
    """(the cover shown, still loading, the bytes in, the bytes the game
    needs to start, the first frame reported)."""
    return page.script("""
        const c = document.getElementById('cover');
        const load = window.munchorLoad || {};
        return [!c.hidden, c.classList.contains('loading'), load.bytes || 0, load.toStart || 0,
                (window.munchorReports || []).length > 0];""")


def music_started(page):
    return [length for length in page.sounds_started() if length > MUSIC_AT_LEAST]


def wait_whole_and_kept(page):
    """Waits until the whole pack is in and the service worker controls the page."""
    page.wait_until(lambda p: p.script("return !!(window.munchorLoad && window.munchorLoad.whole);"),
                    "the whole download")
    page.wait_until(lambda p: p.script("return !!navigator.serviceWorker.controller;"),
                    "the service worker to control the page")


def wait_kept_builds(page, builds, what):
    """Waits until the browser's caches keep just these builds.  The game
    stays held meanwhile: the service worker does its work beside the page,
    and a page stepped frame after frame would only take the machine from
    it."""
    end = time.monotonic() + browser.TIMEOUT
    while kept_builds(page) != builds:
        if time.monotonic() > end:
            raise AssertionError("waited %ss for %s; the caches keep %s"
                                 % (browser.TIMEOUT, what, kept_builds(page)))
        time.sleep(browser.POLL)


def kept_builds(page):
    """The builds of this folder of the site that the browser's caches keep."""
    prefix = "munchor-vesper %s " % page.server.url(page="")
    return [name[len(prefix):] for name in page.script("return caches.keys();")
            if name.startswith(prefix)]


# Run in the page: the SHA-256 of every data file the game has been handed
# (its path -> hex), the files still to come (empty) left out; null before
# the game has a file system.
HANDED_FILES = r"""
if (typeof Module === 'undefined' || !Module.FS) return null;
const paths = [];
const walk = (folder) => {
  for (const name of Module.FS.readdir(folder)) {
    if (name === '.' || name === '..') continue;
    const path = folder + '/' + name;
    if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path);
    else paths.push(path);
  }
};
if (Module.FS.analyzePath('/data').exists) walk('/data');
const hashes = {};
return Promise.all(paths.map((path) => {
  const bytes = Module.FS.readFile(path);
  if (!bytes.length) return null;
  return crypto.subtle.digest('SHA-256', bytes).then((digest) => {
    hashes[path] = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  });
})).then(() => hashes);
"""

# Run in the page: the addresses the browser's caches keep and the service
# workers registered.
KEPT = r"""
return caches.keys().then((names) => Promise.all(names.map((name) =>
  caches.open(name).then((cache) => cache.keys()).then((requests) => requests.map((r) => r.url)))))
  .then((lists) => navigator.serviceWorker.getRegistrations().then((workers) =>
    [[].concat(...lists), workers.length]));
"""

# Run in the page: the failed load's line, its text and whether it is the
# page's topmost element where it shows (nothing covers it), or null while
# it is hidden.
LOAD_LINE = r"""
const line = document.getElementById('load-line');
if (!line || line.hidden) return null;
const box = line.getBoundingClientRect();
const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
return [line.querySelector('span').textContent, !!top && line.contains(top),
        box.width > 0 && box.height > 0 && box.bottom <= innerHeight,
        line.querySelector('button').textContent];
"""


# Run in the page: has the browser look for a new service worker now and
# resolves with what became of the new one ("redundant": it was not
# installed), or "none" when the worker is the same.
NEW_WORKER_FATE = r"""
return navigator.serviceWorker.getRegistration().then((registration) =>
  registration.update().catch(() => null).then(() => {
    const worker = registration.installing || registration.waiting;
    if (!worker) return registration.active && registration.active.state === 'activated' &&
                        !registration.installing ? 'none' : 'unknown';
    if (worker.state !== 'installing') return worker.state;
    return new Promise((resolve) => worker.addEventListener('statechange', () => {
      if (worker.state !== 'installing') resolve(worker.state);
    }));
  }));
"""


def damaged_pack(bytes_, header, header_bytes, how, part):
    """The pack with 400 bytes changed in the middle of a part, or cut in
    its middle."""
    start = header_bytes + sum(p["bytes"] for p in header["parts"][:part])
    middle = start + header["parts"][part]["bytes"] // 2
    if how == "cut":
        return bytes_[:middle]
    changed = bytes(b ^ 0x5a for b in bytes_[middle:middle + 400])
    return bytes_[:middle] + changed + bytes_[middle + 400:]


def through_to_title_music(page):
    page.begin()
    j.through_start_pages(page)
    page.wait_until(lambda p: len(music_started(p)) >= 1, "the title's music")


class LoadingTest(browser.BrowserTestCase):
    def test_cold_load_on_a_slow_phone_plays_with_sound_and_music(self):
        # The server holds the pack back halfway through the game's part
        # until the test has clicked: a click while the game cannot start.
        header, header_bytes = pack_header(browser.SITE)
        held = header_bytes + header["parts"][0]["bytes"] + header["parts"][1]["bytes"] // 2
        page = self.open_browser()
        release = page.server.hold_back(PACK, held)
        self.addCleanup(release.set)
        page.emulate_mobile()
        page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": BAR_WATCH})
        page.open(seed=1)

        # While loading, the cover counts the bytes and a click does not
        # lift it; it invites only once the first page is shown and what
        # the game needs to start is in.
        seen = []

        def invites(p):
            shown, loading, bytes_in, to_start, first_frame = cover_state(p)
            self.assertTrue(shown)
            if loading:
                if not seen or seen[-1] != bytes_in:
                    seen.append(bytes_in)
                return False
            self.assertTrue(first_frame, "the cover invited before the game's first page")
            self.assertGreaterEqual(bytes_in, to_start, "the cover invited before the game's data")
            return True

        def held_there(p):
            return not release.is_set() and cover_state(p)[2] >= held

        while not invites(page):
            if held_there(page):
                left, top, width, height = page.canvas_rect()
                page.pointer([("move", left + width / 2, top + height / 2), ("down",), ("up",)])
                shown, loading = cover_state(page)[:2]
                self.assertTrue(shown and loading, "a click lifted the cover while loading")
                release.set()
            page.wait_until(lambda p: cover_state(p)[2] != seen[-1] or not cover_state(p)[1]
                            or held_there(p), "more bytes or the invitation")
        self.assertTrue(release.is_set(), "the cover invited while the pack was held back")
        self.assertEqual(seen, sorted(seen))
        # The count is empty until the pack's first line has come.
        shown = [float(text.split()[0]) for text in page.script("return window.munchorBarTexts;")
                 if text]
        self.assertGreaterEqual(len(set(shown)), 3, "the bar moved only %s" % shown)
        self.assertEqual(shown, sorted(shown))
        self.assertTrue(page.script(
            "return getComputedStyle(document.getElementById('progress')).display === 'none';"))

        # The music comes last: the title's track plays once it arrives,
        # then a game plays with its sounds and its own track.
        through_to_title_music(page)
        j.start_game(page)
        start = sound_seconds("Start.wav")
        page.wait_until(lambda p: any(abs(length - start) < LENGTH_TOLERANCE
                                      for length in p.sounds_started()), "the start sound")
        page.wait_until(lambda p: len(music_started(p)) >= 2, "the game's music")
        self.assertEqual(["running"], page.audio_states())

    def test_a_track_played_before_it_arrives_starts_when_it_does(self):
        header, header_bytes = pack_header(browser.SITE)
        to_start = header_bytes + sum(part["bytes"] for part in header["parts"] if part["name"] != "late")
        page = self.open_browser()
        release = page.server.hold_back(PACK, to_start)
        page.open()
        page.begin()
        j.through_start_pages(page)
        page.wait_frames(40)
        self.assertEqual([], music_started(page), "a track played before its bytes came")
        self.assertEqual(0, page.script(
            "return Module.FS.stat('/data/music/Title_Music.ogg').size;"))
        release.set()
        page.wait_until(lambda p: len(music_started(p)) == 1, "the title's track once it arrives")
        page.wait_until(lambda p: p.script("return window.munchorLoad.whole;"), "the whole download")
        page.wait_frames(40)
        self.assertEqual(1, len(music_started(page)), "the title's track started more than once")

    def test_a_pack_whose_first_lines_come_in_pieces_still_loads(self):
        # The pack stops in the middle of its header line until the page
        # has read the bytes before: the header is read across chunks.
        header, header_bytes = pack_header(browser.SITE)
        held = header_bytes // 2
        page = self.open_browser()
        release = page.server.hold_back(PACK, held)
        self.addCleanup(release.set)
        page.open()
        page.wait_until(lambda p: cover_state(p)[2] >= held, "the pack's first bytes")
        self.assertEqual(0, cover_state(page)[3], "the header was read before all of it came")
        release.set()
        page.begin()
        page.wait_screen(j.THANKS)
        self.assertEqual(header["build"], page.script("return window.munchorLoad.build;"))

    def test_offline_the_page_opens_and_plays(self):
        page = self.open_browser()
        page.open()
        wait_whole_and_kept(page)
        page.server.close()
        page.open()
        through_to_title_music(page)
        self.assertTrue(page.script("return !!navigator.serviceWorker.controller;"))
        page.hold("Down")
        page.tap("Enter")
        page.wait_screen(j.OPTIONS)

    def test_a_new_build_replaces_the_old_one_whole(self):
        folder = tempfile.mkdtemp(prefix="munchor-builds-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(browser.SITE, folder, dirs_exist_ok=True)
        first = pack_build(folder)
        server = browser.SiteServer(folder)
        self.addCleanup(server.close)
        page = browser.Chromium(server)
        self.addCleanup(page.close)
        self.pages.append(page)
        page.open()
        wait_whole_and_kept(page)
        self.assertEqual(first, page.script("return window.munchorLoad.build;"))

        # The same site made again as another build, in place.
        page_files = [os.path.join(folder, name) for name in sorted(os.listdir(folder))
                      if name not in (PACK, "service-worker.js")]
        subprocess.run([sys.executable, os.path.join(browser.SOURCE, "web", "make_site.py"),
                        "--program", os.path.join(os.path.dirname(browser.SITE), "program"),
                        "--data", site_data_folder(), "--out", folder, "--salt", "second"]
                       + page_files, check=True)
        second = pack_build(folder)
        self.assertNotEqual(first, second)

        # At most one reload runs the old build (its worker still serves
        # it while the new one fills its cache); then the new one runs, and
        # only its cache is left.
        builds = []
        for _ in range(2):
            page.open()
            page.wait_screen(j.THANKS)
            builds.append(page.script("return window.munchorLoad.build;"))
            if builds[-1] == second:
                break
            wait_kept_builds(page, [second], "the new build to take over")
        self.assertEqual(second, builds[-1], "builds that ran: %s" % builds)
        wait_whole_and_kept(page)
        wait_kept_builds(page, [second], "the old build's cache to go")
        self.assertEqual(second, page.script(
            "return fetch('%s').then(r => r.text()).then(t => JSON.parse(t.split('\\n')[1]).build);"
            % PACK))

    def test_no_address_holds_the_game(self):
        # Holding the game after each frame is a test's, asked for by its
        # own script: a link naming the old switch opens a game that runs.
        for query in ("step=1", "report=1&step=1"):
            with self.subTest(query):
                page = self.open_browser()
                page.navigate(page.server.url(query))
                page.script("window.lastFrame = 0; window.addEventListener('munchor-report',"
                            "  (e) => { window.lastFrame = parseInt(e.detail, 10); });")
                page.begin()
                page.wait_until(lambda p: p.script("return window.lastFrame;") >= RUNS_ON,
                                "the game to run on by itself")
                self.assertIsNone(page.script("return window.munchorFrameGate || null;"))

    def test_a_damaged_download_says_so_and_keeps_nothing_damaged(self):
        good = os.path.join(browser.SITE, PACK)
        with open(good, "rb") as f:
            pack = f.read()
        header, header_bytes = pack_header(browser.SITE)
        data = site_data_folder()
        originals = {}
        for name in (entry["name"] for entry in header["files"] if entry["name"].startswith("/data/")):
            with open(os.path.join(data, name[len("/data/"):]), "rb") as f:
                originals[name] = hashlib.sha256(f.read()).hexdigest()
        late = [part["name"] for part in header["parts"]].index("late")
        cases = [("changed", 0), ("changed", 1), ("changed", late), ("cut", late)]
        for how, part in cases:
            with self.subTest(how=how, part=header["parts"][part]["name"]):
                folder = tempfile.mkdtemp(prefix="munchor-damaged-")
                self.addCleanup(shutil.rmtree, folder, True)
                shutil.copytree(browser.SITE, folder, dirs_exist_ok=True)
                with open(os.path.join(folder, PACK), "wb") as f:
                    f.write(damaged_pack(pack, header, header_bytes, how, part))
                server = browser.SiteServer(folder)
                self.addCleanup(server.close)
                page = browser.Chromium(server)
                self.addCleanup(page.close)
                # The last part fails while the game is played: the rest of
                # the pack waits until the cover has lifted.
                release = None
                if part == late:
                    release = server.hold_back(PACK, header_bytes + sum(
                        p["bytes"] for p in header["parts"][:late]))
                    self.addCleanup(release.set)
                page.open()
                if release:
                    page.begin()
                    release.set()

                found = {}

                def line_shows(p):
                    found["line"] = p.script(LOAD_LINE)
                    return found["line"] is not None
                page.wait_until(line_shows, "the line of the failed load")
                text, on_top, in_view, button = found["line"]
                self.assertTrue(text.startswith("The game could not be loaded: "), text)
                self.assertTrue(on_top and in_view, "the line is hidden: %s" % text)
                self.assertEqual("Try again", button)
                handed = page.script(HANDED_FILES) or {}
                self.assertEqual({}, {path: digest for path, digest in handed.items()
                                      if originals.get(path) != digest}, "damaged files handed over")
                if part == late:
                    self.assertTrue(handed, "the game was handed nothing")
                kept, workers = page.script(KEPT)
                self.assertEqual(([], 0), ([url for url in kept if url.endswith(PACK)], workers),
                                 "the damaged pack was kept")

                # The button loads anew: with the pack whole again the game loads.
                shutil.copyfile(good, os.path.join(folder, PACK))
                page.script("window.beforeTryingAgain = true;"
                            "document.querySelector('#load-line button').click();")
                page.wait_until(lambda p: not p.script("return !!window.beforeTryingAgain;"),
                                "the page to load anew")
                page.lines = []
                page.wait_until(lambda p: p.script("return !!(window.munchorLoad && window.munchorLoad.whole)"
                                                   " && document.getElementById('load-line').hidden;"),
                                "the whole pack after trying again")
                page.begin()
                page.wait_screen(j.THANKS)
                self.assertEqual(["Loading the game failed"],
                                 sorted({"Loading the game failed" if "Loading the game failed" in e else e
                                         for e in page.console_errors()}))

    def test_a_new_build_whose_pack_arrives_damaged_is_not_kept(self):
        folder = tempfile.mkdtemp(prefix="munchor-builds-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(browser.SITE, folder, dirs_exist_ok=True)
        first = pack_build(folder)
        server = browser.SiteServer(folder)
        self.addCleanup(server.close)
        page = browser.Chromium(server)
        self.addCleanup(page.close)
        self.pages.append(page)
        page.open()
        wait_whole_and_kept(page)

        # Another build in place, its pack changed on the way.
        page_files = [os.path.join(folder, name) for name in sorted(os.listdir(folder))
                      if name not in (PACK, "service-worker.js")]
        subprocess.run([sys.executable, os.path.join(browser.SOURCE, "web", "make_site.py"),
                        "--program", os.path.join(os.path.dirname(browser.SITE), "program"),
                        "--data", site_data_folder(), "--out", folder, "--salt", "damaged"]
                       + page_files, check=True)
        header, header_bytes = pack_header(folder)
        with open(os.path.join(folder, PACK), "rb") as f:
            pack = f.read()
        with open(os.path.join(folder, PACK), "wb") as f:
            f.write(damaged_pack(pack, header, header_bytes, "changed", 1))

        # The new worker is not installed; the first build stays, whole.
        self.assertEqual("redundant", page.script(NEW_WORKER_FATE))
        self.assertEqual([first], kept_builds(page))
        page.open()
        page.begin()
        page.wait_screen(j.THANKS)
        self.assertEqual(first, page.script("return window.munchorLoad.build;"))

    def test_the_manifest_and_its_icons(self):
        page = self.open_browser()
        page.open()
        page.wait_screen(j.THANKS)
        manifest = page.script(
            "return fetch(document.querySelector('link[rel=manifest]').href).then(r => r.json());")
        self.assertEqual("./", manifest["scope"])
        self.assertFalse(manifest["start_url"].startswith("/") or "//" in manifest["start_url"])
        self.assertIn(manifest["display"], ("fullscreen", "standalone"))
        self.assertEqual("#000000", manifest["background_color"])
        self.assertEqual("#000000", manifest["theme_color"])
        self.assertTrue(manifest["name"] and manifest["short_name"])
        # Chromium's own reading of it: no errors, the start address and
        # scope the site's own folder, every icon.
        app = page.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual([], app["errors"])
        folder = page.server.url(page="")
        self.assertEqual(folder, app["manifest"]["scope"])
        self.assertEqual(folder + "index.html", app["manifest"]["startUrl"])
        self.assertEqual(len(manifest["icons"]), len(app["manifest"]["icons"]))
        purposes = {}
        for icon in manifest["icons"]:
            width, height = (int(n) for n in icon["sizes"].split("x"))
            loaded = page.script("""
                return new Promise((resolve) => {
                  const image = new Image();
                  image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
                  image.onerror = () => resolve(null);
                  image.src = new URL(arguments[0], document.querySelector('link[rel=manifest]').href);
                });""", icon["src"])
            self.assertEqual([width, height], loaded, icon["src"])
            purposes.setdefault(icon.get("purpose", "any"), []).append(width)
        self.assertIn(192, purposes["any"])
        self.assertIn(512, purposes["any"])
        self.assertIn("maskable", purposes)


if __name__ == "__main__":
    unittest.main(verbosity=2)
