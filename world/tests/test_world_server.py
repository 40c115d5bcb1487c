#!/usr/bin/python3
"""munchor-world end to end, on SQLite or on a private PostgreSQL cluster
(argument: sqlite | postgres): a genuine game accepted and ranked; each kind
of bad submission refused with its one line and nothing of it stored; a
server killed while a submission waits for its verification loses nothing;
and the server's one-line refusals to start."""
import base64
import http.client
import json
import os
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import private_postgres  # noqa: E402

SERVER = os.environ["WORLD_SERVER"]
MAKE_REPLAY = os.environ["WORLD_TEST_REPLAY"]
BACKEND = sys.argv[1] if len(sys.argv) > 1 else "sqlite"
SITE = "https://site.example"
FAST_FRAME_MS = 15     # the game's frame length at fast speed
GAME_FRAMES = 400      # asked of the replay maker: 6 s at fast speed
TOLERANCE_MS = 2000    # the server's, as started here
DEADLINE = 120         # seconds any wait may take, however loaded the machine


def wait_for(what, check, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class Server:
    """One munchor-world process; its standard error kept in a file."""

    def __init__(self, db, folder, *extra, expect_start=True):
        self.log_path = os.path.join(folder, f"server-{time.monotonic_ns()}.log")
        self.log = open(self.log_path, "w")
        args = [SERVER, "--db", db, "--listen", "127.0.0.1:0", "--key-file", os.path.join(folder, "world.key"),
                "--time-tolerance-ms", str(TOLERANCE_MS), "--site-origin", SITE, "--workers", "2",
                "--table-refresh-ms", "600000", "--lease-ms", "2000", "--tickets-per-minute", "0",
                "--scores-per-minute", "0", *extra]
        self.process = subprocess.Popen(args, stderr=self.log, cwd=os.environ.get("MUNCHOR_DATA_FOLDER", os.getcwd()))
        self.port = None
        if expect_start:
            found = wait_for("the server's start line", lambda: self.exited() or re.search(
                r"serving http://127\.0\.0\.1:(\d+)", self.text()))
            if found is True:
                raise AssertionError("server stopped: " + self.text())
            self.port = int(found.group(1))

    def text(self):
        with open(self.log_path) as f:
            return f.read()

    def exited(self):
        return self.process.poll() is not None

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=DEADLINE)
        data = body if isinstance(body, (bytes, type(None))) else json.dumps(body).encode()
        connection.request(method, path, body=data, headers=headers or {})
        response = connection.getresponse()
        payload = response.read()
        connection.close()
        content = json.loads(payload) if response.getheader("Content-Type") == "application/json" else payload
        return response.status, content, response

    def stop(self, how=signal.SIGTERM):
        if not self.exited():
            self.process.send_signal(how)
            self.process.wait(DEADLINE)
        self.log.close()


class WorldServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="world-e2e-")
        if BACKEND == "postgres":
            cls.cluster = private_postgres.private_cluster()
            cls.db = cls.cluster.__enter__()
        else:
            cls.cluster = None
            cls.db = os.path.join(cls.folder, "world.sqlite")
        cls.server = Server(cls.db, cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        if cls.cluster:
            cls.cluster.__exit__(None, None, None)
        subprocess.run(["rm", "-rf", cls.folder])

    # --- helpers ------------------------------------------------------------
    def query(self, sql):
        if BACKEND == "postgres":
            out = subprocess.run(["psql", self.db, "-Atc", sql], check=True, capture_output=True, text=True)
            return int(out.stdout.strip())
        with sqlite3.connect(self.db) as connection:
            return connection.execute(sql).fetchone()[0]

    def ticket(self, mode="standard", speed="fast"):
        status, body, _ = self.server.request("POST", "/v1/tickets", {"mode": mode, "speed": speed})
        self.assertEqual(status, 200, body)
        body["issued_at"] = time.monotonic()
        return body

    @staticmethod
    def ticket_id(ticket):
        payload = ticket["ticket"].split(".")[0]
        return base64.urlsafe_b64decode(payload + "=" * (-len(payload) % 4)).decode().split()[1]

    def replay(self, ticket, frames=GAME_FRAMES, change=None):
        args = [MAKE_REPLAY, str(ticket["seed"]), "0" if ticket["mode"] == "standard" else "1",
                str(["slow", "normal", "fast"].index(ticket["speed"])), str(frames)] + ([change] if change else [])
        made = subprocess.run(args, capture_output=True, check=True)
        figures = re.search(rb"frames (\d+) score (\d+)", made.stderr)
        return made.stdout, int(figures.group(1)), int(figures.group(2))

    def wait_out_the_game(self, ticket, frames):
        """Until the ticket is as old as the game's own length, less the tolerance."""
        least = (frames * FAST_FRAME_MS - TOLERANCE_MS) / 1000 + 0.5
        wait_for("the game's length", lambda: time.monotonic() - ticket["issued_at"] >= least)

    def submit(self, ticket, replay_bytes, name="VESPER", server=None):
        return (server or self.server).request("POST", "/v1/scores", {
            "ticket": ticket["ticket"], "name": name, "replay": base64.b64encode(replay_bytes).decode()})[:2]

    def stored(self):
        """What the database keeps of games: scores, and jobs holding a replay or a name but not accepted."""
        return (self.query("SELECT count(*) FROM scores"),
                self.query("SELECT count(*) FROM jobs WHERE state <> 'accepted'"
                           " AND (replay IS NOT NULL OR name <> '')"))

    def assert_refused(self, result, status, line, before):
        got_status, body = result
        self.assertEqual(got_status, status, body)
        self.assertIsInstance(body, dict)
        self.assertRegex(body["error"], line)
        self.assertNotIn("\n", body["error"])
        # Refused at once or by a worker, nothing of the game stays.
        self.assertEqual(self.stored(), before)

    # --- tests --------------------------------------------------------------
    def test_genuine_game_is_accepted_ranked_and_watchable(self):
        ticket = self.ticket()
        replay, frames, score = self.replay(ticket)
        self.wait_out_the_game(ticket, frames)
        status, body = self.submit(ticket, replay)
        self.assertEqual(status, 200, body)
        self.assertEqual(body["score"], score)
        self.assertEqual(body["mode"], "standard")
        self.assertGreaterEqual(body["rank"], 1)
        self.assertLessEqual(body["rank"], body["of"])

        status, table, response = self.server.request("GET", "/v1/tables/standard")
        self.assertEqual(status, 200)
        rows = [row for row in table["rows"] if row["replay"] == body["replay"]]
        self.assertEqual(len(rows), 1, table)
        self.assertEqual((rows[0]["name"], rows[0]["score"], rows[0]["rank"], rows[0]["speed"]),
                         ("VESPER", score, body["rank"], "fast"))
        self.assertRegex(response.getheader("Cache-Control"), r"max-age=\d+")
        etag = response.getheader("ETag")

        status, watched, _ = self.server.request("GET", f"/v1/replays/{body['replay']}")
        self.assertEqual((status, watched), (200, replay))
        status, missing, _ = self.server.request("GET", "/v1/replays/999999")
        self.assertEqual((status, missing), (404, {"error": "no such replay"}))

        # An unchanged table answers 304, and asks the database nothing.
        queries = self.server.request("GET", "/v1/health")[1]["table_queries"]
        for _ in range(3):
            status, _, _ = self.server.request("GET", "/v1/tables/standard", headers={"If-None-Match": etag})
            self.assertEqual(status, 304)
        self.assertEqual(self.server.request("GET", "/v1/health")[1]["table_queries"], queries)

        # The same submission again (a client retrying) gets the same answer and adds no row;
        # another game on the used ticket is refused.
        before = self.stored()
        self.assertEqual(self.submit(ticket, replay), (200, body))
        other, _, _ = self.replay(ticket, frames=GAME_FRAMES - 37)
        self.assert_refused(self.submit(ticket, other), 409, r"^ticket has been used already", before)

    def test_bad_submissions_are_refused_with_their_line(self):
        before = self.stored()
        ticket = self.ticket()
        replay, frames, _ = self.replay(ticket)
        # Too fast first: the ticket is fresh.
        self.assert_refused(self.submit(ticket, replay), 422, r"^game came in too fast: \d+ frames take", before)
        self.wait_out_the_game(ticket, frames)

        forged = dict(ticket, ticket=ticket["ticket"][:-2] + ("AA" if not ticket["ticket"].endswith("AA") else "BB"))
        other_seed = self.ticket()
        other_replay, _, _ = self.replay(other_seed)
        debug, _, _ = self.replay(ticket, change="debug")
        claimed, _, _ = self.replay(ticket, change="claim-more")
        tampered = bytearray(replay)
        tampered[len(tampered) // 2] ^= 0x5A
        chasing = self.ticket(mode="chasing")
        cases = [
            ("forged ticket", self.submit(forged, replay), 403, r"^ticket is not genuine$"),
            ("another ticket's seed", self.submit(ticket, other_replay), 422,
             r"^replay was not played from the ticket's seed$"),
            ("other mode", self.submit(chasing, replay), 422, r"^replay is a standard game, the ticket is for chasing"),
            ("debug mode", self.submit(ticket, debug), 422, r"^replay used debug mode$"),
            ("bad name", self.submit(ticket, replay, name="<b>x</b>"), 400, r"^name may hold only"),
            ("long name", self.submit(ticket, replay, name="ABCDEFGHIJK"), 400, r"^name must have 1 to 10"),
            ("not base64", self.server.request("POST", "/v1/scores", {
                "ticket": ticket["ticket"], "name": "A", "replay": "!!not base64!!"})[:2], 400,
             r"^replay is not base64$"),
            ("garbage replay", self.submit(ticket, os.urandom(3000)), 400, r"^replay: "),
            ("not JSON", self.server.request("POST", "/v1/scores", b"\x00{garbage")[:2], 400, r"^body must be JSON"),
            ("oversized replay", self.submit(ticket, b"M" * (1024 * 1024 + 1)), 413, r"^replay is larger than 1 MB$"),
            ("oversized body", self.server.request("POST", "/v1/scores", b"x" * (3 * 1024 * 1024))[:2], 413,
             r"^request body is too large"),
            # Last, as a re-play refusal uses the ticket up.
            ("claimed score changed", self.submit(ticket, claimed), 422, r"^claims score \d+, plays to \d+"),
        ]
        for what, result, status, line in cases:
            with self.subTest(what):
                self.assert_refused(result, status, line, before)
        # The ticket is used now, whatever comes next.
        self.assert_refused(self.submit(ticket, tampered), 409, r"^ticket has been used already", before)

        # A tampered replay on a ticket of its own: the reader or the re-play refuses it.
        fresh = self.ticket()
        fresh_replay, frames, _ = self.replay(fresh)
        tampered = bytearray(fresh_replay)
        tampered[len(tampered) // 2] ^= 0x5A
        self.wait_out_the_game(fresh, frames)
        status, body = self.submit(fresh, bytes(tampered))
        self.assertIn(status, (400, 422), body)
        self.assertEqual(self.stored(), before)

    def test_cors_only_for_the_site(self):
        for origin, allowed in ((SITE, True), ("https://elsewhere.example", False)):
            _, _, response = self.server.request("GET", "/v1/tables/chasing", headers={"Origin": origin})
            self.assertEqual(response.getheader("Access-Control-Allow-Origin"), SITE if allowed else None, origin)
            status, _, response = self.server.request("OPTIONS", "/v1/scores", headers={
                "Origin": origin, "Access-Control-Request-Method": "POST"})
            self.assertEqual(status, 204)
            self.assertEqual(response.getheader("Access-Control-Allow-Methods") is not None, allowed, origin)

    def test_requests_are_logged_one_line_each(self):
        self.server.request("GET", "/v1/health")
        self.server.request("POST", "/v1/tickets", {"mode": "sideways", "speed": "fast"})
        text = wait_for("the log lines", lambda: "POST /v1/tickets 400" in self.server.text() and self.server.text())
        self.assertRegex(text, r"127\.0\.0\.1 GET /v1/health 200\n")
        self.assertRegex(text, r"127\.0\.0\.1 POST /v1/tickets 400 mode must be \"standard\" or \"chasing\"\n")


class RestartTest(unittest.TestCase):
    """A server killed while a submission waits for its verdict: the
    submission waits in the database, the next server verifies it, and the
    client's retry gets the answer."""

    def test_submission_survives_a_killed_server(self):
        folder = tempfile.mkdtemp(prefix="world-restart-")
        cluster = private_postgres.private_cluster() if BACKEND == "postgres" else None
        db = cluster.__enter__() if cluster else os.path.join(folder, "world.sqlite")
        try:
            helper = WorldServerTest()
            helper.db = db
            # The API alone: nothing verifies, so the submission is sure to be waiting when the server dies.
            helper.server = Server(db, folder, "--role", "api")
            ticket = helper.ticket()
            replay, frames, score = helper.replay(ticket)
            helper.wait_out_the_game(ticket, frames)
            answers = []
            waiting = threading.Thread(target=lambda: answers.append(self.try_submit(helper, ticket, replay)))
            waiting.start()
            wait_for("the queued job", lambda: helper.query("SELECT count(*) FROM jobs WHERE state = 'waiting'") == 1)
            helper.server.stop(signal.SIGKILL)
            waiting.join(DEADLINE)
            self.assertEqual(answers, ["lost"])

            helper.server = Server(db, folder)
            status, body = helper.submit(ticket, replay)
            self.assertEqual((status, body["score"]), (200, score), body)
            self.assertEqual(helper.query("SELECT count(*) FROM scores"), 1)
            helper.server.stop()
            self.assertIn("stopping", helper.server.text())
        finally:
            if cluster:
                cluster.__exit__(None, None, None)
            subprocess.run(["rm", "-rf", folder])

    @staticmethod
    def try_submit(helper, ticket, replay):
        try:
            return helper.submit(ticket, replay)
        except (ConnectionError, http.client.HTTPException):
            return "lost"


class StartRefusalTest(unittest.TestCase):
    """The server says in one line why it cannot start."""

    def test_one_line_refusals(self):
        folder = tempfile.mkdtemp(prefix="world-start-")
        try:
            db = os.path.join(folder, "world.sqlite")
            first = Server(db, folder, "--role", "api", "--tickets-per-minute", "60", "--rate-burst", "3")
            # Rate limits: three tickets at once from one address, then a refusal.
            asked = [first.request("POST", "/v1/tickets", {"mode": "standard", "speed": "slow"})[:2] for _ in range(4)]
            self.assertEqual([status for status, _ in asked], [200, 200, 200, 429])
            self.assertEqual(asked[3][1], {"error": "too many tickets asked from this address; wait a minute"})
            open_key = os.path.join(folder, "open.key")
            with open(open_key, "w") as f:
                f.write("k" * 64)
            os.chmod(open_key, 0o644)
            not_db = os.path.join(folder, "garbage.sqlite")
            with open(not_db, "wb") as f:
                f.write(b"this is no database" * 100)
            cases = [
                (["--db", db, "--listen", f"127.0.0.1:{first.port}", "--key-file", os.path.join(folder, "world.key")],
                 rf"^munchor-world: cannot listen on 127\.0\.0\.1:{first.port}: "),
                (["--db", db, "--key-file", open_key],
                 rf"^munchor-world: key file {re.escape(open_key)} is open to group or others"),
                (["--db", not_db, "--key-file", os.path.join(folder, "world.key")],
                 r"^munchor-world: SQLite: file is not a database"),
                (["--db", os.path.join(folder, "no-such-folder", "world.sqlite"), "--key-file",
                  os.path.join(folder, "world.key")], r"^munchor-world: cannot open database "),
                (["--db", "postgresql://nobody@/none?host=/nonexistent&port=1", "--key-file",
                  os.path.join(folder, "world.key")], r"^munchor-world: PostgreSQL: "),
                (["--role", "juggler"], r"^munchor-world: bad value 'juggler' for --role"),
            ]
            for args, line in cases:
                with self.subTest(args=args):
                    done = subprocess.run([SERVER, "--listen", "127.0.0.1:0", *args], capture_output=True, text=True,
                                          timeout=DEADLINE)
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertRegex(done.stderr, line)
                    self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
            first.stop()
            version = subprocess.run([SERVER, "--version"], capture_output=True, text=True)
            self.assertEqual(version.stdout, "munchor-world 5.0\n")
            helped = subprocess.run([SERVER, "--help"], capture_output=True, text=True)
            self.assertIn("--role api|verifier|both", helped.stdout)
        finally:
            subprocess.run(["rm", "-rf", folder])


if __name__ == "__main__":
    if BACKEND == "postgres" and private_postgres.postgres_bin() is None:
        print("SKIPPED: PostgreSQL is not installed (apt-get install postgresql)")
        sys.exit(private_postgres.SKIPPED)
    unittest.main(argv=sys.argv[:1], verbosity=2)
