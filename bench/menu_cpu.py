"""The running game's CPU use while the title menu stands still at the
"Normal" pace, under a private Xvfb: ten seconds of /proc/PID/stat."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
os.environ["MUNCHOR_BUILD"] = build

display_pipe = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_pipe[1]), "-screen", "0",
                         "1280x1024x24", "-nolisten", "tcp", "-noreset"], pass_fds=[display_pipe[1]],
                        stderr=subprocess.DEVNULL)
os.environ["DISPLAY"] = ":" + os.read(display_pipe[0], 16).decode().strip()

import harness  # noqa: E402

harness.BUILD = build
harness.PROGRAM = os.path.join(build, "munchor-vesper")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


try:
    with harness.GameRun() as run:
        run.start()
        run.to_title()
        time.sleep(2)
        before, start = cpu_seconds(run.process.pid), time.time()
        time.sleep(10)
        used, spent = cpu_seconds(run.process.pid) - before, time.time() - start
        print("still title menu at the Normal pace: %.1f%% of a core" % (100 * used / spent))
        run.key("Escape")
        run.wait_exit()
finally:
    xvfb.terminate()
