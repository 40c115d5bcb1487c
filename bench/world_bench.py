#!/usr/bin/python3
"""The world table's server under load, on SQLite and on PostgreSQL side by
side (a private cluster, as the tests make one):

- table reads: wrk against GET /v1/tables/standard (requests a second,
  latency percentiles, errors);
- verification: games a second verified by the workers (one per core),
  submitted all at once;
- submissions while reads go on: 20 a second for 4 s with wrk reading the
  tables beside them (time from submission to answer, none lost);
- the same on PostgreSQL with two API servers and two verifying servers
  (one worker each, as many as one server's two), the submissions and the
  reads shared between the API servers.

Beside each verification figure stands the CPU time a game cost: the
server's, its re-play launchers' and their children's, and on PostgreSQL the
database's, so that a loaded machine's figures can still be compared.

Usage: world_bench.py BUILD_DIR (run from the build folder's parent; bench/run-world.sh does it)."""
import base64
import concurrent.futures
import http.client
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "world", "tests"))
import private_postgres  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
SERVER = os.path.join(BUILD, "world", "munchor-world")
MAKE_REPLAY = os.path.join(BUILD, "world", "tests", "world_test_replay")
THREE_MINUTES = 7200        # frames of a three-minute game at normal speed
READ_SECONDS = 10
SUBMIT_RATE, SUBMIT_SECONDS = 20, 4
VERIFY_GAMES = 30


TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """CPU time of a process and of its reaped children."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return sum(int(value) for value in fields[11:15]) / TICKS


def tree_cpu_seconds(pids):
    """The processes, their children (a server's re-play launchers) and those children's reaped children."""
    total = 0.0
    for pid in pids:
        total += cpu_seconds(pid)
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                total += sum(cpu_seconds(int(child)) for child in f.read().split())
        except OSError:
            pass
    return total


def postgres_pids(address):
    """The cluster's postmaster and its backends."""
    folder = re.search(r"host=([^&]+)", address).group(1)
    with open(os.path.join(folder, "data", "postmaster.pid")) as f:
        postmaster = int(f.readline())
    with open(f"/proc/{postmaster}/task/{postmaster}/children") as f:
        return [postmaster] + [int(child) for child in f.read().split()]


def start_server(db, folder, *extra, line=r"serving http://127\.0\.0\.1:(\d+)"):
    log = open(os.path.join(folder, f"server-{time.monotonic_ns()}.log"), "w+")
    process = subprocess.Popen([SERVER, "--db", db, "--listen", "127.0.0.1:0", "--key-file",
                                os.path.join(folder, "world.key"), "--tickets-per-minute", "0",
                                "--scores-per-minute", "0", "--time-tolerance-ms", "86400000", *extra],
                               stderr=log, cwd=BUILD)
    for _ in range(600):
        log.seek(0)
        found = re.search(line, log.read())
        if found:
            return process, int(found.group(1)) if found.groups() else None
        if process.poll() is not None:
            raise SystemExit("server did not start")
        time.sleep(0.05)
    raise SystemExit("server did not start")


def request(port, method, path, body=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=300)
    connection.request(method, path, body=json.dumps(body) if body is not None else None)
    response = connection.getresponse()
    data = response.read()
    connection.close()
    return response.status, json.loads(data)


def replay_for(ticket):
    """A game recorded by the game itself from the ticket's seed (a scripted player)."""
    with tempfile.TemporaryDirectory(prefix="world-player-") as home:
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home,
                           SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        made = subprocess.run([MAKE_REPLAY, str(ticket["seed"]), "0", "1"], capture_output=True, check=True,
                              cwd=BUILD, env=environment)
    frames = int(re.search(rb"frames (\d+)", made.stderr).group(1))
    return made.stdout, frames


def submit(port, ticket, replay, name="BENCH"):
    began = time.monotonic()
    status, body = request(port, "POST", "/v1/scores", {"ticket": ticket["ticket"], "name": name,
                                                         "replay": base64.b64encode(replay).decode()})
    return status, body, time.monotonic() - began


def wrk_one(port, seconds, connections, threads):
    out = subprocess.run(["wrk", f"-t{threads}", f"-c{connections}", f"-d{seconds}s", "--latency",
                          f"http://127.0.0.1:{port}/v1/tables/standard"], capture_output=True, text=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    p99 = re.search(r"99%\s+([\d.]+)(us|ms|s)", out)
    scale = {"us": 0.001, "ms": 1, "s": 1000}[p99.group(2)]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)|Socket errors: (.*)", out)
    return rate, float(p99.group(1)) * scale, errors.group(0) if errors else "none"


def wrk(ports, seconds, connections=32):
    """wrk on each API server at once (the connections shared): summed rate, worst p99, errors."""
    ports = ports if isinstance(ports, list) else [ports]
    with concurrent.futures.ThreadPoolExecutor(len(ports)) as pool:
        runs = list(pool.map(lambda port: wrk_one(port, seconds, connections // len(ports),
                                                  max(1, 2 // len(ports))), ports))
    errors = [run[2] for run in runs if run[2] != "none"]
    return sum(run[0] for run in runs), max(run[1] for run in runs), "; ".join(errors) or "none"


def prepared(port, count):
    tickets = []
    for _ in range(count):
        _, ticket = request(port, "POST", "/v1/tickets", {"mode": "standard", "speed": "normal"})
        tickets.append(ticket)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        replays = list(pool.map(replay_for, tickets))
    return tickets, replays


def measure(db, folder, games, apis=1, verifiers=0):
    """games: (ticket, (replay, frames)) pairs from tickets of this key, made once for every case.
    verifiers 0: one server does both; else that many verifying servers of one worker each
    beside apis API servers."""
    figures = {}
    processes, ports = [], []
    if verifiers:
        for _ in range(apis):
            process, port = start_server(db, folder, "--role", "api")
            processes.append(process)
            ports.append(port)
        for _ in range(verifiers):
            process, _ = start_server(db, folder, "--role", "verifier", "--workers", "1",
                                      line=r"munchor-world: verifying on")
            processes.append(process)
    else:
        process, port = start_server(db, folder)
        processes.append(process)
        ports.append(port)
    database = postgres_pids(db) if db.startswith("postgresql://") else []
    try:
        verify, rest = games[:VERIFY_GAMES], games[VERIFY_GAMES:]
        before = tree_cpu_seconds([p.pid for p in processes]), tree_cpu_seconds(database)
        began = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(len(verify)) as pool:
            results = list(pool.map(lambda item: submit(ports[item[0] % len(ports)], item[1][0], item[1][1][0]),
                                    enumerate(verify)))
        took = time.monotonic() - began
        server_cpu = tree_cpu_seconds([p.pid for p in processes]) - before[0]
        database_cpu = tree_cpu_seconds(database) - before[1]
        accepted = sum(1 for status, _, _ in results if status == 200)
        frames = sum(game[1][1] for game in verify)
        figures["verified games/s"] = (f"{accepted / took:.1f} ({accepted} of {len(results)} accepted, "
                                       f"{frames / len(verify):.0f} frames each); "
                                       f"{frames / took / THREE_MINUTES:.1f} three-minute games/s")
        figures["CPU per verified game"] = (f"{server_cpu / len(verify) * 1000:.1f} ms servers and re-plays"
                                            + (f", {database_cpu / len(verify) * 1000:.1f} ms PostgreSQL"
                                               if database else ""))

        rate, p99, errors = wrk(ports, READ_SECONDS)
        figures["table reads/s"] = f"{rate:.0f} (p99 {p99:.1f} ms, errors: {errors})"

        reads = {}
        reader = threading.Thread(target=lambda: reads.update(zip(("rate", "p99", "errors"),
                                                                   wrk(ports, SUBMIT_SECONDS + 4))))
        reader.start()
        time.sleep(1)
        times, statuses = [], []
        lock = threading.Lock()

        def one(index, game):
            try:
                status, _, seconds = submit(ports[index % len(ports)], game[0], game[1][0])
            except (OSError, http.client.HTTPException) as error:
                status, seconds = f"lost ({error})", float("inf")
            with lock:
                times.append(seconds)
                statuses.append(status)

        threads = []
        start = time.monotonic()
        for i, game in enumerate(rest):
            time.sleep(max(0, start + i / SUBMIT_RATE - time.monotonic()))
            thread = threading.Thread(target=one, args=(i, game))
            thread.start()
            threads.append(thread)
        for thread in threads:
            thread.join()
        reader.join()
        p95 = statistics.quantiles(times, n=20)[-1]
        lost = [status for status in statuses if status != 200]
        figures["submissions under reads"] = (f"{SUBMIT_RATE}/s for {SUBMIT_SECONDS} s: p95 {p95:.2f} s, "
                                              f"{statuses.count(200)} of {len(statuses)} accepted"
                                              + (f" (others: {lost[:3]})" if lost else "") +
                                              f"; reads beside them {reads['rate']:.0f}/s p99 {reads['p99']:.1f} ms")
        if database:
            sizes = subprocess.run(["psql", db, "-AtF", " ", "-c",
                                    "SELECT (SELECT count(*) FROM scores), pg_total_relation_size('scores'),"
                                    " (SELECT avg(octet_length(replay)) FROM scores),"
                                    " (SELECT avg(frames) FROM scores),"
                                    " (SELECT count(*) FROM jobs), pg_total_relation_size('jobs')"],
                                   capture_output=True, text=True).stdout.split()
            rows, scores_bytes, replay_bytes, frames_each, jobs, jobs_bytes = map(float, sizes)
            figures["bytes on disk"] = (f"scores {scores_bytes / rows:.0f} a row with its indexes "
                                        f"(replays {replay_bytes:.0f} bytes for {frames_each:.0f} frames); "
                                        f"jobs {jobs_bytes / jobs:.0f} a row once decided")
    finally:
        for process in processes:
            process.terminate()
        for process in processes:
            process.wait()
    return figures


def main():
    results = {}
    with tempfile.TemporaryDirectory(prefix="world-bench-") as folder:
        # Tickets from a server with the shared key, and their games, once for both databases.
        process, port = start_server(os.path.join(folder, "tickets.sqlite"), folder, "--role", "api")
        try:
            tickets, replays = prepared(port, VERIFY_GAMES + SUBMIT_RATE * SUBMIT_SECONDS)
        finally:
            process.terminate()
            process.wait()
        games = list(zip(tickets, replays))
        results["SQLite"] = measure(os.path.join(folder, "world.sqlite"), folder, games)
        if private_postgres.postgres_bin():
            with private_postgres.private_cluster() as address:
                results["PostgreSQL"] = measure(address, folder, games)
            with private_postgres.private_cluster() as address:
                results["PostgreSQL, 2 API + 2 verifying servers"] = measure(address, folder, games, apis=2,
                                                                             verifiers=2)
    print(f"load average at the end: {' '.join(f'{load:.1f}' for load in os.getloadavg())}")
    for backend, figures in results.items():
        print(f"{backend}:")
        for what, figure in figures.items():
            print(f"  {what:26} {figure}")


if __name__ == "__main__":
    main()
