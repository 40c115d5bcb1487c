"""Figures for the browser build in headless Chromium, served from
127.0.0.1 (build-web/site, or MUNCHOR_WEB_SITE):

- the download: every file of the site, raw and gzip-compressed;
- page load to the game's first frame (its thank-you page, faded in), in a
  fresh profile of a browser that has finished starting;
- frames a second over 30 s of play at each pace, and the main thread's
  busy time per frame (Chromium's own TaskDuration, divided by frames);
- the same page under Lighthouse's mobile profile (a mid-tier phone on a
  slow mobile network): the first frame from a fresh profile and again on
  a second visit (served by the service worker), when the whole game is
  in, and the bytes downloaded; once in the harness's window, and once on
  Lighthouse's phone screen too (412 x 823 CSS pixels at device scale
  1.75, touch).

Usage: /usr/bin/python3 bench/web_bench.py [--seconds 30] [--loads 3] [--mobile-loads 5]
Prints a Markdown table.

The play is a game left alone from its start (play, the deaths, the game's
end and the staff roll), measured on this machine's CPU and on one slowed
4 and 6 times by DevTools, its "mid-tier" and "low-end mobile"
(--slowdowns 1,4,6).
"""
import argparse
import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402
import journeys as j  # noqa: E402

# Before the page's scripts: the time of every frame the game reports.
FRAME_CLOCK = browser.on_each_report("window.munchorFrameTimes.push(performance.now());",
                                     setup="window.munchorFrameTimes = [];")
PACES = [("Slow", 53), ("Normal", 25), ("Fast", 15)]   # name, milliseconds a frame

BROWSER_SETTLES = 2   # seconds after a fresh browser starts
# Lighthouse's phone: its screen in CSS pixels, device scale, and touch.
PHONE_SCREEN = {"width": 412, "height": 823, "deviceScaleFactor": 1.75, "mobile": True}
SLOWDOWNS = (1, 4, 6)   # DevTools' CPU slowdowns measured


def download_sizes(site):
    raw = packed = 0
    for folder, _, names in os.walk(site):
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    return raw, packed


def open_page(server):
    page = browser.Chromium(server)
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FRAME_CLOCK})
    page.driver.execute_cdp_cmd("Performance.enable", {})
    return page


def first_frame_ms(server):
    with open_page(server) as page:
        # A player's browser is running already: the page loads once the
        # fresh browser has finished starting up.
        time.sleep(BROWSER_SETTLES)
        page.open(step=False)
        return wait_first_frame(page)


# Answers with the first frame's time once there is one: one script that
# waits in the page, so that no looks of the harness share the main thread
# with the loading game.
FIRST_FRAME = """
const answer = arguments[arguments.length - 1];
const first = () => window.munchorFrameTimes[0];
if (window.munchorFrameTimes.length) answer(first());
else window.addEventListener('munchor-report', () => setTimeout(() => answer(first()), 0),
                             {once: true});
"""


def wait_first_frame(page):
    page.driver.set_script_timeout(120)
    return page.driver.execute_async_script(FIRST_FRAME)


def mobile_visits(server, phone_screen=False):
    """Under the mobile profile, from a fresh profile: the first frame (ms
    from opening the page), the whole game in (ms), the bytes downloaded;
    then the first frame (ms) of a second visit, opened the moment the
    service worker keeps the site, and of a later one, opened once the
    browser has been left alone for a while, as a player's next visit
    comes long after the first has finished its work (the pack written
    to the cache, the service worker installed)."""
    with open_page(server) as page:
        time.sleep(BROWSER_SETTLES)
        if phone_screen:
            page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE_SCREEN)
            page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
        page.emulate_mobile()
        page.open(step=False)
        cold = wait_first_frame(page)
        page.wait_until(lambda p: p.script("return window.munchorLoad.whole;"), "the whole game",
                        timeout=120)
        whole = page.script("return performance.now();")
        downloaded = page.script("return window.munchorLoad.bytes;")
        page.wait_until(lambda p: p.script("return !!navigator.serviceWorker.controller;"),
                        "the service worker", timeout=120)
        page.open(step=False)
        at_once = wait_first_frame(page)
        time.sleep(BROWSER_SETTLES)
        page.open(step=False)
        later = wait_first_frame(page)
        return cold, whole, downloaded, at_once, later


def mobile_rows(server, loads, phone_screen=False):
    visits = [mobile_visits(server, phone_screen) for _ in range(loads)]
    cold, whole, downloaded, at_once, later = (statistics.median(v[i] for v in visits) for i in range(5))
    profile = "mobile profile" + (", phone's screen" if phone_screen else "")
    return [
        ("first frame, %s, fresh profile" % profile, "%.2f s (median of %d)" % (cold / 1000, loads),
         "within 2.5 s"),
        ("first frame, %s, second visit the moment the first is whole" % profile,
         "%.2f s (median of %d)" % (at_once / 1000, loads), "within 1 s"),
        ("first frame, %s, a later visit (the browser left alone %d s)" % (profile, BROWSER_SETTLES),
         "%.2f s (median of %d)" % (later / 1000, loads), "within 1 s"),
        ("the whole game in (music too), %s" % profile, "%.1f s; %.2f MB downloaded"
         % (whole / 1000, downloaded / 1e6), ""),
    ]


def task_seconds(page):
    metrics = page.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def play_figures(server, pace, seconds, slowdown=1):
    """Frames a second, main-thread milliseconds a frame and the screens
    shown over `seconds` of a game at the pace (its index in PACES), left
    alone from its start, with the CPU slowed `slowdown` times."""
    with open_page(server) as page:
        page.open(seed=1, step=False)
        page.begin()
        j.through_start_pages(page)
        page.hold("Down")
        page.tap("Enter")
        page.wait_screen(j.OPTIONS)
        page.wait_frames(5)
        page.hold("Down")                                   # the pace line
        for _ in range(abs(pace - 1)):
            page.hold("Right" if pace > 1 else "Left")
        j.back_to_title(page, ups=2)
        if slowdown != 1:
            page.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": slowdown})
        j.start_game(page)
        start_frames = page.script("return window.munchorFrameTimes.length;")
        start_reports = len(page.lines)
        start_time = page.script("return performance.now();")
        start_busy = task_seconds(page)
        end_time = start_time + seconds * 1000
        # The page is left alone while it is measured: a look at its reports
        # is a script run on its main thread, and the harness looks a
        # hundred times a second when it waits.
        time.sleep(seconds)
        page.wait_until(lambda p: p.script("return performance.now();") >= end_time,
                        "%d s of play" % seconds, timeout=seconds + 60)
        busy = task_seconds(page) - start_busy
        times = page.script("return window.munchorFrameTimes;")[start_frames:]
        frames = sum(1 for t in times if start_time <= t < end_time)
        screens = []
        for line in page.lines[start_reports:]:
            screen = line.split()[1]
            if not screens or screens[-1] != screen:
                screens.append(screen)
        return frames / seconds, 1000.0 * busy / max(1, frames), screens


def pace_rows(server, seconds, slowdowns=SLOWDOWNS):
    """The table's rows for every pace at every CPU slowdown."""
    rows = []
    for index, (name, delay) in enumerate(PACES):
        for slowdown in slowdowns:
            fps, busy, screens = play_figures(server, index, seconds, slowdown)
            cpu = "this CPU" if slowdown == 1 else "CPU slowed %dx" % slowdown
            goal = ""
            if name == "Normal":
                goal = "40 of 40" if slowdown <= 6 else ""
            rows.append(("frames a second over %g s of a game at the \"%s\" pace, %s (%s)"
                         % (seconds, name, cpu, ", ".join(s.replace("Screen", "") for s in screens)),
                         "%.1f of %.1f" % (fps, 1000.0 / delay), goal))
            goal = "at most 3 ms" if name == "Normal" and slowdown == 1 else ""
            rows.append(("the main thread's busy time per frame, \"%s\", %s" % (name, cpu),
                         "%.1f ms" % busy, goal))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--loads", type=int, default=3)
    parser.add_argument("--slowdowns", default=",".join(str(n) for n in SLOWDOWNS),
                        help="CPU slowdowns to measure, comma-separated")
    parser.add_argument("--mobile-loads", type=int, default=5)
    parser.add_argument("--mobile-only", action="store_true", help="only the mobile profile's rows")
    options = parser.parse_args()
    if not browser.site_is_built():
        sys.exit("no site in %s: bash scripts/build-web.sh" % browser.SITE)

    raw, packed = download_sizes(browser.SITE)
    rows = [("the download, every file of the site (gzip -9)", "%.2f MB (%.2f MB raw)"
             % (packed / 1e6, raw / 1e6), "at most 4 MB")]
    with browser.SiteServer() as server:
        if options.mobile_loads:
            rows += mobile_rows(server, options.mobile_loads)
            rows += mobile_rows(server, options.mobile_loads, phone_screen=True)
        if not options.mobile_only:
            rows += local_rows(server, options)
    print_rows(rows)


def local_rows(server, options):
    """The local server's rows: the first frame, then each pace's play at
    each CPU slowdown."""
    loads = [first_frame_ms(server) for _ in range(options.loads)]
    rows = [("page load to the game's first frame, local server, fresh profile",
             "%.2f s (median of %d)" % (statistics.median(loads) / 1000, len(loads)), "within 2 s")]
    slowdowns = [int(n) for n in options.slowdowns.split(",") if n]
    return rows + pace_rows(server, options.seconds, slowdowns)


def print_rows(rows):
    print("| what | measured | goal |")
    print("|---|---|---|")
    for row in rows:
        print("| %s | %s | %s |" % row)


if __name__ == "__main__":
    main()
