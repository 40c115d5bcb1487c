#!/usr/bin/python3
"""munchor-world as a site runs it: two API servers and two verifying
servers, one key file, one private PostgreSQL cluster.  A ticket from one API
server is taken by the other; 200 submissions are each verified once; a
verifier killed in the middle of a job leaves it to another after its lease;
two servers starting together on an empty database migrate it once."""
import os
import signal
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import private_postgres  # noqa: E402
import test_world_server as single  # noqa: E402  (its Server and helpers; its tests are not run here)

single.BACKEND = "postgres"
SUBMISSIONS = 200


def start_verifier(db, folder, *extra):
    server = single.Server(db, folder, "--role", "verifier", *extra, expect_start=False)
    found = single.wait_for("the verifier's start line",
                            lambda: server.exited() or "munchor-world: verifying on" in server.text())
    if found is True and server.exited():
        raise AssertionError("verifier stopped: " + server.text())
    return server


def children(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return [int(child) for child in f.read().split()]


class ClusterTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="world-cluster-")
        cls.cluster = private_postgres.private_cluster()
        cls.db = cls.cluster.__enter__()
        cls.apis = [single.Server(cls.db, cls.folder, "--role", "api") for _ in range(2)]
        cls.verifiers = [start_verifier(cls.db, cls.folder) for _ in range(2)]
        cls.helper = single.WorldServerTest()
        cls.helper.db = cls.db
        cls.helper.server = cls.apis[0]
        # One genuine game, recorded by the game itself: the others are made from it.
        cls.genuine_ticket = cls.helper.ticket()
        cls.genuine, _, cls.genuine_score = cls.helper.replay(cls.genuine_ticket)

    @classmethod
    def tearDownClass(cls):
        for server in cls.apis + cls.verifiers:
            server.stop()
        cls.cluster.__exit__(None, None, None)
        subprocess.run(["rm", "-rf", cls.folder])

    def query(self, sql):
        return self.helper.query(sql)

    def reseeded(self, ticket):
        """The genuine game with the ticket's generator: the ticket's checks pass, the re-play judges it."""
        made = subprocess.run([single.MAKE_REPLAY, str(ticket["seed"]), "0", "2", "reseed"], input=self.genuine,
                              capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        return made.stdout

    def verdict_lines(self, job):
        return [line for server in self.verifiers for line in server.text().splitlines()
                if f"job {job} accepted" in line or f"job {job} refused" in line]

    def test_ticket_from_one_api_server_is_taken_by_the_other(self):
        self.helper.server = self.apis[0]
        ticket = self.helper.ticket()
        replay, _, score = self.helper.replay(ticket)
        status, body = self.helper.submit(ticket, replay, name="CROSS", server=self.apis[1])
        self.assertEqual((status, body["score"]), (200, score), body)
        # Verified by a verifying server, through the database: the API servers verify nothing.
        self.assertEqual(len(self.verdict_lines(self.query(
            f"SELECT id FROM jobs WHERE replay_id = {body['replay']}"))), 1)
        for api in self.apis:
            self.assertNotIn("accepted", api.text())

    def test_many_submissions_are_each_verified_once(self):
        tickets = [self.apis[i % 2].request("POST", "/v1/tickets", {"mode": "standard", "speed": "fast"})[1]
                   for i in range(SUBMISSIONS)]
        games = [(ticket, self.reseeded(ticket)) for ticket in tickets]
        games[0] = (self.genuine_ticket, self.genuine)  # one certainly accepted
        answers = [None] * len(games)

        def send(first, step):
            for i in range(first, len(games), step):
                ticket, replay = games[i]
                answers[i] = self.helper.submit(ticket, replay, name="MANY", server=self.apis[i % 2])

        senders = [threading.Thread(target=send, args=(first, 8)) for first in range(8)]
        for sender in senders:
            sender.start()
        for sender in senders:
            sender.join()
        statuses = [status for status, _ in answers]
        self.assertEqual(statuses.count(200) + statuses.count(422), SUBMISSIONS, answers)
        self.assertEqual(answers[0][1]["score"], self.genuine_score)
        for status, body in answers:
            if status == 422:
                self.assertRegex(body["error"], r"^claims ")

        ticket_ids = "','".join(single.WorldServerTest.ticket_id(ticket) for ticket, _ in games)
        ids = [int(i) for i in subprocess.run(
            ["psql", self.db, "-Atc", f"SELECT id FROM jobs WHERE ticket_id IN ('{ticket_ids}')"],
            check=True, capture_output=True, text=True).stdout.split()]
        self.assertEqual(len(ids), SUBMISSIONS)
        in_list = ",".join(map(str, ids))
        # Each taken once, by one worker, and decided: one verdict line in all the verifiers' logs.
        self.assertEqual(self.query(f"SELECT count(*) FROM jobs WHERE id IN ({in_list}) AND attempts = 1"
                                    " AND state IN ('accepted', 'refused')"), SUBMISSIONS)
        self.assertEqual(self.query(f"SELECT count(*) FROM scores WHERE ticket_id IN"
                                    f" (SELECT ticket_id FROM jobs WHERE id IN ({in_list}))"), statuses.count(200))
        twice = [job for job in ids if len(self.verdict_lines(job)) != 1]
        self.assertEqual(twice, [])
        # Both verifying servers took a share.
        for server in self.verifiers:
            self.assertRegex(server.text(), r"job \d+ (accepted|refused)")

    def test_verifier_killed_mid_job_leaves_it_to_another(self):
        """The shared verifiers wait stopped; a verifier of its own takes the job
        while its re-play launchers are stopped (the job cannot end), and is killed;
        a shared verifier, let go, finishes it after the lease."""
        victim = start_verifier(self.db, self.folder, "--workers", "1")
        for server in self.verifiers:
            os.kill(server.process.pid, signal.SIGSTOP)
        try:
            for launcher in children(victim.process.pid):
                os.kill(launcher, signal.SIGSTOP)
            self.helper.server = self.apis[0]
            ticket = self.helper.ticket()
            replay = self.reseeded(ticket)
            answer = []
            sender = threading.Thread(target=lambda: answer.append(self.helper.submit(ticket, replay)))
            sender.start()
            ticket_id = single.WorldServerTest.ticket_id(ticket)
            single.wait_for("the job leased by the victim", lambda: self.query(
                f"SELECT count(*) FROM jobs WHERE ticket_id = '{ticket_id}' AND state = 'working'"
                f" AND worker LIKE '%:{victim.process.pid}:%'") == 1)
            victim.stop(signal.SIGKILL)
        finally:
            for server in self.verifiers:
                os.kill(server.process.pid, signal.SIGCONT)
        sender.join(single.DEADLINE)
        self.assertEqual(len(answer), 1)
        self.assertIn(answer[0][0], (200, 422), answer)
        job = self.query(f"SELECT id FROM jobs WHERE ticket_id = '{ticket_id}'")
        self.assertEqual(self.query(f"SELECT attempts FROM jobs WHERE id = {job}"), 2)
        self.assertEqual(len(self.verdict_lines(job)), 1)
        self.assertNotIn(f"job {job} ", victim.text().replace(f"verifying job {job}", ""))

    def test_servers_starting_together_migrate_an_empty_database_once(self):
        name = f"empty_{os.getpid()}"
        subprocess.run(["psql", self.db, "-Atc", f"CREATE DATABASE {name}"], check=True, capture_output=True)
        empty = self.db.replace("/postgres?", f"/{name}?")
        servers = [single.Server(empty, self.folder, "--role", role, expect_start=False)
                   for role in ("api", "verifier", "both")]
        try:
            for server in servers:
                single.wait_for("a start line", lambda: server.exited() or "munchor-world: serving" in server.text()
                                or "munchor-world: verifying on" in server.text())
                self.assertFalse(server.exited(), server.text())
            out = subprocess.run(["psql", empty, "-Atc", "SELECT version FROM schema_versions ORDER BY version"],
                                 check=True, capture_output=True, text=True).stdout.split()
            self.assertEqual(out, [str(v) for v in range(1, len(out) + 1)])
            self.assertGreaterEqual(len(out), 1)
        finally:
            for server in servers:
                server.stop()


if __name__ == "__main__":
    if private_postgres.postgres_bin() is None:
        print("SKIPPED: PostgreSQL is not installed (apt-get install postgresql)")
        sys.exit(private_postgres.SKIPPED)
    unittest.main(verbosity=2)
