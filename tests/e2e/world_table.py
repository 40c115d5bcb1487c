"""A world table of the tests' own: the build's munchor-world on a free
port of 127.0.0.1, its database and key file in a temporary folder.  A test
may stop it and start it again on the same port and files (the table down
for a while).  Used by the desktop tests here and the browser tests."""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

BUILD = os.environ.get("MUNCHOR_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
WORLD = os.environ.get("MUNCHOR_WORLD", os.path.join(BUILD, "world", "munchor-world"))
# Extra options for the table, given by whoever runs the tests.
WORLD_OPTIONS = os.environ.get("MUNCHOR_WORLD_OPTIONS", "").split()
POLL = 0.05
# "World table: 12th of 340, Standard": the line the clients show for a rank.
RANK_LINE = r"World table: (\d+)(st|nd|rd|th)( of \d+)?, (Standard|Chasing)"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WorldServer:
    def __init__(self, options=()):
        if not os.path.isfile(WORLD):
            raise AssertionError("no %s: build the munchor-world target" % WORLD)
        self.folder = tempfile.mkdtemp(prefix="munchor-world-")
        self.port = free_port()
        self.options = list(options) + WORLD_OPTIONS
        self.process = None
        self.log_path = os.path.join(self.folder, "server.log")

    @property
    def url(self):
        return "http://127.0.0.1:%d" % self.port

    def start(self, timeout=60):
        """Starts the table and waits until its health check answers."""
        log = open(self.log_path, "ab")
        self.process = subprocess.Popen(
            [WORLD, "--db", os.path.join(self.folder, "world.sqlite"),
             "--key-file", os.path.join(self.folder, "world.key"),
             "--listen", "127.0.0.1:%d" % self.port] + self.options,
            cwd=BUILD, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        log.close()
        end = time.time() + timeout
        while True:
            if self.process.poll() is not None:
                raise AssertionError("munchor-world ended (code %s): %s"
                                     % (self.process.returncode, self.log))
            try:
                with urllib.request.urlopen(self.url + "/v1/health", timeout=5) as answer:
                    if answer.status == 200:
                        return self
            except (urllib.error.URLError, ConnectionError, socket.timeout):
                pass
            if time.time() > end:
                raise AssertionError("munchor-world did not answer in %ss: %s" % (timeout, self.log))
            time.sleep(POLL)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def table(self, mode):
        with urllib.request.urlopen("%s/v1/tables/%s" % (self.url, mode), timeout=30) as answer:
            return json.load(answer)["rows"]

    @property
    def log(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")[-3000:]
        except FileNotFoundError:
            return ""

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
