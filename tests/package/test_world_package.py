"""The world table server's Debian package from end to end: built by
scripts/build-deb.sh (or the .debs named on the command line), checked by
lintian, installed with apt-get beside the game's package (whose maze maps
it re-plays games with), its service started as its unit says, then
removed (the table stays, the server stops) and purged (nothing stays).

Where systemd runs the machine the unit is started with systemctl; where it
does not (a container), the server is started as the unit would start it:
its User, Group, UMask, WorkingDirectory, Environment, EnvironmentFile and
ExecStart read from the installed unit and run through setpriv.

It installs into the machine, so it needs root; test.sh runs it last.  Both
packages are purged before the first check (a run that died half-way may
have left them) and again at the end, whatever happened.

    /usr/bin/python3 tests/package/test_world_package.py [PACKAGE.deb]...
"""
import grp
import http.client
import json
import os
import pwd
import re
import shlex
import stat
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKAGE = "munchor-world"
GAME_PACKAGE = "munchor-vesper"
PROGRAM = "/usr/bin/munchor-world"
UNIT = "/lib/systemd/system/munchor-world.service"
DEFAULTS = "/etc/default/munchor-world"
STATE = "/var/lib/munchor-world"
USER = "munchor-world"
# Where a purge must leave nothing named after the package: the settings,
# the unit's enablement links and debhelper's record of them.
PURGED_TREES = ("/etc", "/var/lib/systemd")
LAST_TEST = "test_remove_stops_the_server_and_purge_leaves_nothing"
DEADLINE = 120  # seconds any wait may take, however loaded the machine
PACKAGE_FILES = []


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def apt_get(*arguments, cwd=None):
    return run("apt-get", *arguments, cwd=cwd, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def package_state(package):
    """"installed", "config-files" after a remove, "not-installed" after a purge."""
    words = run("dpkg-query", "-W", "-f=${Status}", package).stdout.split()
    return words[2] if len(words) == 3 else "not-installed"


def purge_both():
    for package in (PACKAGE, GAME_PACKAGE):
        if package_state(package) != "not-installed":
            apt_get("purge", "-y", "-qq", package)


def wait_for(what, check):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def systemd_runs():
    return os.path.isdir("/run/systemd/system")


def read_unit(path):
    """The [Service] section of a unit file: each key's values in order."""
    service, section = {}, None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line[0] in "#;":
                continue
            if line.startswith("["):
                section = line
            elif section == "[Service]" and "=" in line:
                key, value = line.split("=", 1)
                service.setdefault(key.strip(), []).append(value.strip())
    return service


def read_environment_file(path, environment):
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line and line[0] not in "#;" and "=" in line:
                key, value = line.split("=", 1)
                environment[key.strip()] = " ".join(shlex.split(value))


def unit_command(service, environment):
    """ExecStart as systemd expands it: ${NAME} stands for the value as it
    is, $NAME alone as a word for the value's words."""
    command = []
    for word in shlex.split(service["ExecStart"][-1]):
        whole = re.fullmatch(r"\$(\w+)", word)
        if whole:
            command += environment.get(whole.group(1), "").split()
        else:
            command.append(re.sub(r"\$\{(\w+)\}", lambda m: environment.get(m.group(1), ""), word))
    return command


def listening_port(pid):
    """The TCP port the process listens on, from its sockets in /proc."""
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            for row in f.read().split("\n")[1:]:
                fields = row.split()
                if len(fields) > 9 and fields[3] == "0A" and fields[9] in inodes:
                    return int(fields[1].split(":")[1], 16)
    return None


def processes_of_program():
    """Pids of every process running the installed server (or its deleted file)."""
    found = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                exe = os.readlink(f"/proc/{name}/exe")
            except OSError:
                continue
            if exe in (PROGRAM, PROGRAM + " (deleted)"):
                found.append(int(name))
    return found


def process_ids(pid):
    """The real, effective, saved and file-system uids and gids of a process."""
    with open(f"/proc/{pid}/status") as f:
        status = dict(line.split(":", 1) for line in f if ":" in line)
    return [int(n) for n in status["Uid"].split()], [int(n) for n in status["Gid"].split()]


class Service:
    """The installed service, running: under systemd as the machine runs it,
    otherwise as its unit describes it, through setpriv."""

    def __init__(self):
        self.process = None
        self.log = tempfile.TemporaryFile(mode="w+")
        if systemd_runs():
            subprocess.run(["systemctl", "restart", "munchor-world.service"], check=True)
            self.pid = wait_for("the service's main process", lambda: int(run(
                "systemctl", "show", "-p", "MainPID", "--value", "munchor-world.service").stdout.strip() or 0))
        else:
            self.start_as_the_unit_would()
        self.port = wait_for("the server to listen", lambda: self.stopped() or listening_port(self.pid))
        if self.port is True:
            raise AssertionError("the server stopped: " + self.output())

    def start_as_the_unit_would(self):
        service = read_unit(UNIT)
        user = pwd.getpwnam(service.get("User", ["root"])[-1])  # systemd's default
        environment = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                       "LANG": "C.UTF-8", "HOME": user.pw_dir, "USER": user.pw_name,
                       "LOGNAME": user.pw_name, "SHELL": user.pw_shell}
        for line in service.get("Environment", []):
            environment.update(word.split("=", 1) for word in shlex.split(line))
        for path in service.get("EnvironmentFile", []):
            optional = path.startswith("-")
            path = path.lstrip("-")
            if os.path.exists(path) or not optional:
                read_environment_file(path, environment)
        umask = int(service.get("UMask", ["0022"])[-1], 8)
        no_new_privileges = ["--no-new-privs"] if service.get("NoNewPrivileges", ["no"])[-1] == "yes" else []
        self.process = subprocess.Popen(
            ["setpriv", "--reuid", user.pw_name, "--regid", service.get("Group", [user.pw_name])[-1],
             "--init-groups", *no_new_privileges, "--", *unit_command(service, environment)],
            cwd=service["WorkingDirectory"][-1], env=environment, stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=subprocess.STDOUT, preexec_fn=lambda: os.umask(umask),
            start_new_session=True)
        self.pid = self.process.pid

    def stopped(self):
        if self.process:
            return self.process.poll() is not None
        return not os.path.exists(f"/proc/{self.pid}")

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def request(self, method, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=DEADLINE)
        body = json.dumps({"mode": "standard", "speed": "normal"}) if method == "POST" else None
        connection.request(method, path, body=body, headers={"Content-Type": "application/json"})
        response = connection.getresponse()
        payload = json.loads(response.read())
        connection.close()
        return response.status, payload

    def kill(self):
        """Only ever the process this test started, if a failure left it running."""
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WorldPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            raise unittest.SkipTest("installs the packages into the machine: needs root")
        debs = PACKAGE_FILES
        if not debs:
            built = subprocess.run(["bash", os.path.join(ROOT, "scripts", "build-deb.sh")],
                                   capture_output=True, text=True, check=True)
            debs = built.stdout.split()
        cls.debs = {}
        for package in (PACKAGE, GAME_PACKAGE):
            named = [os.path.abspath(d) for d in debs if os.path.basename(d).startswith(package + "_")]
            if len(named) != 1:
                raise AssertionError(f"one {package}_*.deb wanted among {debs}")
            cls.debs[package] = named[0]
        purge_both()
        cls.addClassCleanup(purge_both)
        cls.service = None
        cls.install()
        cls.listed = [p for p in run("dpkg", "-L", PACKAGE).stdout.split("\n") if p.startswith("/")]

    @classmethod
    def install(cls):
        folders = {os.path.dirname(d) for d in cls.debs.values()}
        if len(folders) != 1:
            raise AssertionError("both packages are installed from one folder")
        installed = apt_get("install", "-y", *("./" + os.path.basename(d) for d in cls.debs.values()),
                            cwd=folders.pop())
        if installed.returncode != 0:
            raise AssertionError("apt-get install failed:\n" + installed.stdout + installed.stderr)

    @classmethod
    def running_service(cls):
        """The service, started once, listening on a port of its own choice
        (set in its settings file, as a site sets its address)."""
        if cls.service is None:
            with open(DEFAULTS) as f:
                settings = f.read()
            with open(DEFAULTS, "w") as f:
                f.write(re.sub(r"(?m)^WORLD_LISTEN=.*$", "WORLD_LISTEN=127.0.0.1:0", settings))
            cls.service = Service()
            cls.addClassCleanup(cls.service.kill)
        return cls.service

    def test_lintian_finds_no_error_or_warning(self):
        checked = run("lintian", "--profile", "debian", "--fail-on", "error,warning",
                      "--tag-display-limit", "0", self.debs[PACKAGE])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_files_and_the_program(self):
        info = os.stat(PROGRAM)
        self.assertEqual((stat.S_IMODE(info.st_mode), info.st_uid, info.st_gid), (0o755, 0, 0))
        for path in [UNIT, DEFAULTS, "/usr/share/man/man1/munchor-world.1.gz",
                     "/usr/share/doc/munchor-world/copyright",
                     "/usr/share/doc/munchor-world/examples/nginx-munchor-world.conf"]:
            with self.subTest(path=path):
                self.assertTrue(path in self.listed and os.path.isfile(path), "not installed")
        conffiles = run("dpkg-query", "-W", "-f=${Conffiles}", PACKAGE).stdout
        self.assertIn(DEFAULTS + " ", conffiles, "a site's settings survive an upgrade")
        version = run(PROGRAM, "--version")
        self.assertEqual((version.returncode, version.stdout), (0, "munchor-world 5.0\n"), version.stderr)
        manual = run("man", "-l", "/usr/share/man/man1/munchor-world.1.gz",
                     env=dict(os.environ, LC_ALL="C", MANWIDTH="80"))
        usage = run(PROGRAM, "--help").stdout
        for option in re.findall(r"^  (--[a-z-]+)", usage, re.M):
            with self.subTest(option=option):
                self.assertTrue(option in manual.stdout, "the manual page does not describe it")
        verified = run("systemd-analyze", "verify", UNIT)
        self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)

    def test_the_service_user_and_its_private_folder(self):
        user = pwd.getpwnam(USER)
        self.assertNotEqual(user.pw_uid, 0)
        self.assertLess(user.pw_uid, 1000, "a system user")
        self.assertEqual(user.pw_shell, "/usr/sbin/nologin")
        self.assertEqual(grp.getgrgid(user.pw_gid).gr_name, USER)
        info = os.stat(STATE)
        self.assertEqual((info.st_uid, info.st_gid, oct(stat.S_IMODE(info.st_mode))),
                         (user.pw_uid, user.pw_gid, oct(0o700)))

    def test_unit_starts_the_server_as_its_own_user(self):
        service = self.running_service()
        user = pwd.getpwnam(USER)
        uids, gids = process_ids(service.pid)
        self.assertEqual(uids, [user.pw_uid] * 4)
        self.assertEqual(gids, [user.pw_gid] * 4)
        self.assertEqual(os.readlink(f"/proc/{service.pid}/exe"), PROGRAM)

        status, health = service.request("GET", "/v1/health")
        self.assertEqual((status, health.get("status"), health.get("database")), (200, "ok", "answers"), health)
        status, ticket = service.request("POST", "/v1/tickets")
        self.assertEqual(status, 200, ticket)
        self.assertIn("ticket", ticket)

        # The key and the table it made at its first start are the user's
        # alone, and another unprivileged user cannot read the key.
        for name, mode in (("world.key", 0o600), ("world.sqlite", None)):
            with self.subTest(file=name):
                info = os.stat(os.path.join(STATE, name))
                self.assertEqual((info.st_uid, info.st_gid), (user.pw_uid, user.pw_gid))
                if mode is not None:
                    self.assertEqual(oct(stat.S_IMODE(info.st_mode)), oct(mode))
        peek = run("setpriv", "--reuid", "nobody", "--regid", "nogroup", "--clear-groups",
                   "cat", os.path.join(STATE, "world.key"))
        self.assertNotEqual(peek.returncode, 0)
        self.assertEqual(peek.stdout, "")

    def test_remove_stops_the_server_and_purge_leaves_nothing(self):
        service = self.running_service()
        removed = apt_get("remove", "-y", "-qq", PACKAGE)
        self.assertEqual(removed.returncode, 0, removed.stdout + removed.stderr)
        self.assertEqual(package_state(PACKAGE), "config-files")
        self.assertTrue(service.stopped(), "the server outlived its package")
        if service.process:
            self.assertEqual(service.process.returncode, 0, "stopped by SIGTERM, not killed:\n" + service.output())
            self.assertIn("stopping (Terminated)", service.output())
        self.assertEqual(processes_of_program(), [])
        for name in ("world.key", "world.sqlite"):
            self.assertTrue(os.path.isfile(os.path.join(STATE, name)), "removing keeps the table: " + name)

        purged = apt_get("purge", "-y", "-qq", PACKAGE)
        self.assertEqual(purged.returncode, 0, purged.stdout + purged.stderr)
        self.assertEqual(package_state(PACKAGE), "not-installed")
        self.assertEqual(package_state(GAME_PACKAGE), "installed")
        self.assertFalse(os.path.lexists(STATE), "purge leaves the table")
        left = [path for path in self.listed if os.path.lexists(path) and not os.path.isdir(path)]
        for tree in PURGED_TREES:
            for folder, folders, files in os.walk(tree):
                left += [os.path.join(folder, name) for name in folders + files if PACKAGE in name]
        self.assertEqual(left, [])
        self.assertFalse(run("getent", "passwd", USER).stdout, "purge leaves the user")
        self.assertFalse(run("getent", "group", USER).stdout, "purge leaves the group")
        self.assertEqual(processes_of_program(), [])


class LastTestLast(unittest.TestLoader):
    """Runs the remove-and-purge test after all the others."""

    def getTestCaseNames(self, case_class):
        return sorted(super().getTestCaseNames(case_class), key=lambda name: name == LAST_TEST)


if __name__ == "__main__":
    while len(sys.argv) > 1 and sys.argv[1].endswith(".deb"):
        PACKAGE_FILES.append(sys.argv.pop(1))
    unittest.main(testLoader=LastTestLast(), verbosity=2)
