#!/usr/bin/python3
"""The world table's server under load, on SQLite and on PostgreSQL side by
side (a private cluster, as the tests make one):

- table reads: wrk against GET /v1/tables/standard (requests a second,
  latency percentiles, errors);
- verification: games a second verified by the workers (one per core),
  submitted all at once;
- submissions while reads go on: 20 a second for 20 s with wrk reading the
  tables beside them (time from submission to answer, none lost).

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
GAME_FRAMES = 7200          # three minutes at normal speed, if the scripted player lives that long
READ_SECONDS = 10
SUBMIT_RATE, SUBMIT_SECONDS = 20, 10


def start_server(db, folder, *extra):
    log = open(os.path.join(folder, f"server-{time.monotonic_ns()}.log"), "w+")
    process = subprocess.Popen([SERVER, "--db", db, "--listen", "127.0.0.1:0", "--key-file",
                                os.path.join(folder, "world.key"), "--tickets-per-minute", "0",
                                "--scores-per-minute", "0", "--time-tolerance-ms", "86400000", *extra],
                               stderr=log, cwd=BUILD)
    for _ in range(600):
        log.seek(0)
        found = re.search(r"serving http://127\.0\.0\.1:(\d+)", log.read())
        if found:
            return process, int(found.group(1))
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
    made = subprocess.run([MAKE_REPLAY, str(ticket["seed"]), "0", "1", str(GAME_FRAMES)],
                          capture_output=True, check=True, cwd=BUILD)
    frames = int(re.search(rb"frames (\d+)", made.stderr).group(1))
    return made.stdout, frames


def submit(port, ticket, replay, name="BENCH"):
    began = time.monotonic()
    status, body = request(port, "POST", "/v1/scores", {"ticket": ticket["ticket"], "name": name,
                                                         "replay": base64.b64encode(replay).decode()})
    return status, body, time.monotonic() - began


def wrk(port, seconds, connections=32):
    out = subprocess.run(["wrk", "-t2", f"-c{connections}", f"-d{seconds}s", "--latency",
                          f"http://127.0.0.1:{port}/v1/tables/standard"], capture_output=True, text=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    p99 = re.search(r"99%\s+([\d.]+)(us|ms|s)", out)
    scale = {"us": 0.001, "ms": 1, "s": 1000}[p99.group(2)]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)|Socket errors: (.*)", out)
    return rate, float(p99.group(1)) * scale, errors.group(0) if errors else "none"


def prepared(port, count):
    tickets = []
    for _ in range(count):
        _, ticket = request(port, "POST", "/v1/tickets", {"mode": "standard", "speed": "normal"})
        tickets.append(ticket)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        replays = list(pool.map(replay_for, tickets))
    return tickets, replays


def measure(name, db, folder):
    figures = {}
    process, port = start_server(db, folder)
    try:
        # Some rows in the table first, so a read carries a real body.
        tickets, replays = prepared(port, 40)
        began = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(40) as pool:
            results = list(pool.map(lambda pair: submit(port, *pair), zip(tickets, replays)))
        took = time.monotonic() - began
        accepted = sum(1 for status, _, _ in results if status == 200)
        frames = statistics.mean(f for _, f in replays)
        figures["verified games/s"] = f"{accepted / took:.1f} ({accepted} of {len(results)}, {frames:.0f} frames each)"

        rate, p99, errors = wrk(port, READ_SECONDS)
        figures["table reads/s"] = f"{rate:.0f} (p99 {p99:.1f} ms, errors: {errors})"

        tickets, replays = prepared(port, SUBMIT_RATE * SUBMIT_SECONDS)
        reads = {}
        reader = threading.Thread(target=lambda: reads.update(zip(("rate", "p99", "errors"),
                                                                   wrk(port, SUBMIT_SECONDS + 5))))
        reader.start()
        times, statuses = [], []
        lock = threading.Lock()

        def one(i):
            status, _, seconds = submit(port, tickets[i], replays[i][0])
            with lock:
                times.append(seconds)
                statuses.append(status)

        threads = []
        start = time.monotonic()
        for i in range(len(tickets)):
            time.sleep(max(0, start + i / SUBMIT_RATE - time.monotonic()))
            thread = threading.Thread(target=one, args=(i,))
            thread.start()
            threads.append(thread)
        for thread in threads:
            thread.join()
        reader.join()
        p95 = statistics.quantiles(times, n=20)[-1]
        figures["submissions under reads"] = (f"{SUBMIT_RATE}/s for {SUBMIT_SECONDS} s: p95 {p95:.2f} s, "
                                              f"{statuses.count(200)} of {len(statuses)} accepted; "
                                              f"reads beside them {reads['rate']:.0f}/s p99 {reads['p99']:.1f} ms")
    finally:
        process.terminate()
        process.wait()
    return figures


def main():
    results = {}
    with tempfile.TemporaryDirectory(prefix="world-bench-") as folder:
        results["SQLite"] = measure("SQLite", os.path.join(folder, "world.sqlite"), folder)
        if private_postgres.postgres_bin():
            with private_postgres.private_cluster() as address:
                results["PostgreSQL"] = measure("PostgreSQL", address, folder)
    for backend, figures in results.items():
        print(f"{backend}:")
        for what, figure in figures.items():
            print(f"  {what:26} {figure}")


if __name__ == "__main__":
    main()
