#!/usr/bin/python3
"""A private PostgreSQL cluster for one test: made with initdb in a
temporary folder, served on a free port with its socket in that folder,
stopped and removed at the end (also when the test fails).

As a program: private_postgres.py COMMAND... runs the command with
WORLD_TEST_POSTGRES set to the cluster's address and exits with its status
(77, which CTest counts as skipped, when PostgreSQL is not installed)."""
import contextlib
import glob
import os
import pwd
import shutil
import socket
import subprocess
import sys
import tempfile

SKIPPED = 77


def postgres_bin():
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
    return os.path.dirname(found[-1]) if found else None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def private_cluster():
    """Yields the cluster's postgresql:// address."""
    bindir = postgres_bin()
    if bindir is None:
        raise FileNotFoundError("PostgreSQL is not installed (/usr/lib/postgresql/*/bin/initdb)")
    folder = tempfile.mkdtemp(prefix="world-pg-")
    # The server refuses to run as root: there the cluster belongs to postgres.
    as_user = []
    if os.geteuid() == 0:
        owner = pwd.getpwnam("postgres")
        os.chown(folder, owner.pw_uid, owner.pw_gid)
        as_user = ["runuser", "-u", "postgres", "--"]
    user = "postgres" if as_user else pwd.getpwuid(os.geteuid()).pw_name
    data = os.path.join(folder, "data")
    port = free_port()
    log = os.path.join(folder, "log")
    started = False
    try:
        subprocess.run(as_user + [f"{bindir}/initdb", "-D", data, "-U", user, "-A", "trust", "--no-sync"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        options = f"-p {port} -k {folder} -c listen_addresses='' -c fsync=off -c max_connections=200"
        subprocess.run(as_user + [f"{bindir}/pg_ctl", "-D", data, "-l", log, "-o", options, "-w", "-t", "60",
                                  "start"], check=True, stdout=subprocess.DEVNULL)
        started = True
        yield f"postgresql://{user}@/postgres?host={folder}&port={port}"
    finally:
        if started:
            subprocess.run(as_user + [f"{bindir}/pg_ctl", "-D", data, "-m", "immediate", "-w", "stop"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if postgres_bin() is None:
        print("SKIPPED: PostgreSQL is not installed (apt-get install postgresql)")
        return SKIPPED
    with private_cluster() as address:
        environment = dict(os.environ, WORLD_TEST_POSTGRES=address)
        return subprocess.run(sys.argv[1:], env=environment).returncode


if __name__ == "__main__":
    sys.exit(main())
