"""The Debian package from end to end: built by scripts/build-deb.sh (or the
.deb named on the command line), checked by lintian, installed with apt-get,
its files and metadata checked, the installed game started from an empty
folder, then removed (the scores stay) and purged (nothing stays).

It installs into the machine, so it needs root; test.sh runs it last.  The
package is purged before the first check (a run that died half-way may have
left it) and again at the end, whatever happened.

    /usr/bin/python3 tests/package/test_package.py [PACKAGE.deb]...

(the .debs scripts/build-deb.sh printed: the game's is taken from them).
"""
import grp
import os
import pwd
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from harness import GameRun  # noqa: E402

PACKAGE = "munchor-vesper"
PROGRAM = "/usr/games/munchor-vesper"
DATA = "/usr/share/games/munchor-vesper/data"
SHARED = "/var/games/munchor-vesper"
SCORES_NAME = "Munchor5.0.02.HishScores"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# Each font link of the data folder and the font package owning its target.
FONTS = {"Game_Font.font": "fonts-dosis", "Autism_Screen_Font.font": "fonts-play"}
# The title logo's yellow, at a place of the title menu nothing else covers.
TITLE_YELLOW_AT = ((100, 60), (255, 188, 12))
LAST_TEST = "test_remove_keeps_the_scores_and_purge_leaves_nothing"
PACKAGE_FILE = None


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def package_state():
    """"installed", "config-files" after a remove, "not-installed" after a purge."""
    words = run("dpkg-query", "-W", "-f=${Status}", PACKAGE).stdout.split()
    return words[2] if len(words) == 3 else "not-installed"


def purge():
    if package_state() != "not-installed":
        subprocess.run(["apt-get", "purge", "-y", "-qq", PACKAGE], capture_output=True,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


def game_package_file(paths):
    """The game's .deb among the packages built (the world server's is beside it)."""
    named = [path for path in paths if os.path.basename(path).startswith(PACKAGE + "_")]
    if len(named) != 1:
        raise AssertionError("one %s_*.deb wanted among %s" % (PACKAGE, paths))
    return named[0]


def near(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            raise unittest.SkipTest("installs the package into the machine: needs root")
        cls.deb = PACKAGE_FILE
        if not cls.deb:
            built = subprocess.run(["bash", os.path.join(ROOT, "scripts", "build-deb.sh")],
                                   capture_output=True, text=True, check=True)
            cls.deb = game_package_file(built.stdout.split())
        cls.deb = os.path.abspath(cls.deb)
        cls.xvfb = None
        if not os.environ.get("DISPLAY"):
            cls.start_xvfb()
        purge()
        cls.addClassCleanup(purge)
        cls.install()
        cls.listed = run("dpkg", "-L", PACKAGE).stdout.split("\n")
        cls.listed = [path for path in cls.listed if path.startswith("/")]

    @classmethod
    def install(cls, *options):
        installed = run("apt-get", "install", "-y", *options, "./" + os.path.basename(cls.deb),
                        cwd=os.path.dirname(cls.deb),
                        env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        if installed.returncode != 0:
            raise AssertionError("apt-get install failed:\n" + installed.stdout + installed.stderr)

    @classmethod
    def start_xvfb(cls):
        display_file = tempfile.TemporaryFile(mode="w+")
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_file.fileno()), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                                    pass_fds=[display_file.fileno()], stderr=subprocess.DEVNULL)
        cls.addClassCleanup(cls.xvfb.kill)
        for _ in range(100):
            display_file.seek(0)
            number = display_file.read().strip()
            if number:
                os.environ["DISPLAY"] = ":" + number
                return
            time.sleep(0.1)
        raise AssertionError("Xvfb did not start")

    def test_lintian_finds_no_error_or_warning(self):
        checked = run("lintian", "--profile", "debian", "--fail-on", "error,warning",
                      "--tag-display-limit", "0", self.deb)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_installed_metadata_validates(self):
        metainfo = [p for p in self.listed if p.startswith("/usr/share/metainfo/")]
        desktop = [p for p in self.listed if p.startswith("/usr/share/applications/")]
        self.assertEqual(len(metainfo), 1, metainfo)
        self.assertEqual(desktop, ["/usr/share/applications/munchor-vesper.desktop"])
        for command in (["appstreamcli", "validate", "--no-net"] + metainfo,
                        ["desktop-file-validate"] + desktop):
            with self.subTest(command=command[0]):
                checked = run(*command)
                self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
                self.assertNotIn("W:", checked.stdout)
        with open(metainfo[0]) as f:
            text = f.read()
        for wanted in ("<caption>", '<content_rating type="oars-1.1">',
                       '<launchable type="desktop-id">munchor-vesper.desktop</launchable>'):
            self.assertIn(wanted, text)

    def test_files_lie_where_debian_puts_a_game(self):
        info = os.stat(PROGRAM)
        self.assertEqual(stat.S_IMODE(info.st_mode), 0o755, "the game runs without privilege")
        self.assertEqual((info.st_uid, info.st_gid), (0, 0))
        with open(PROGRAM, "rb") as f:
            self.assertEqual(f.read(4), b"\x7fELF", "the program itself, not a launcher")
        for path in ["/usr/share/man/man6/munchor-vesper.6.gz",
                     "/usr/share/doc/munchor-vesper/copyright",
                     DATA + "/boards/Level1.bmp", DATA + "/visuals/Pizza.gif",
                     DATA + "/music/Title_Music.ogg"]:
            with self.subTest(path=path):
                self.assertTrue(path in self.listed and os.path.isfile(path), "not installed")
        for size in ICON_SIZES:
            path = "/usr/share/icons/hicolor/%dx%d/apps/munchor-vesper.png" % (size, size)
            with self.subTest(icon=size):
                self.assertTrue(path in self.listed, "not installed")
                with Image.open(path) as icon:
                    self.assertEqual(icon.size, (size, size))
        for name, font_package in FONTS.items():
            path = os.path.join(DATA, "fonts", name)
            with self.subTest(font=name):
                self.assertTrue(os.path.islink(path), "a link, not a copy of the font")
                target = os.path.realpath(path)
                self.assertTrue(os.path.isfile(target), target)
                owner = run("dpkg", "-S", target).stdout
                self.assertTrue(owner.startswith(font_package + ":"), owner)
        depends = run("dpkg-query", "-W", "-f=${Depends}", PACKAGE).stdout
        for wanted in ["libsdl1.2debian", "libsdl-mixer1.2", "fonts-dosis", "fonts-play"]:
            self.assertIn(wanted, depends)

    def test_shared_score_folder_belongs_to_the_group_games(self):
        info = os.stat(SHARED)
        self.assertTrue(stat.S_ISDIR(info.st_mode))
        self.assertEqual(oct(stat.S_IMODE(info.st_mode)), oct(0o2775))
        self.assertEqual(info.st_uid, 0)
        self.assertEqual(info.st_gid, grp.getgrnam("games").gr_gid)

    def test_an_administrators_statoverride_decides_the_shared_folder(self):
        """An override for the shared folder wins over the package's own
        root:games 2775, whether the package is reinstalled over it or
        installed afresh with it already in place (dpkg applies it when it
        unpacks the folder); without one the package's mode comes back."""
        def reinstall():
            self.install("--reinstall")

        def install_afresh():
            purge()
            self.assertFalse(os.path.lexists(SHARED))
            self.install()

        def drop_override():
            if run("dpkg-statoverride", "--list", SHARED).returncode == 0:
                subprocess.run(["dpkg-statoverride", "--remove", SHARED], check=True,
                               capture_output=True)

        # Whatever happens, the machine is left without the override and
        # with the package installed as the other tests expect it.
        self.addCleanup(self.install, "--reinstall")
        self.addCleanup(drop_override)
        games = grp.getgrnam("games").gr_gid
        # The override is applied to the folder at once when it is there
        # (--update), as an administrator changing an installed game does.
        for name, options, action in (("reinstalled over it", ["--update"], reinstall),
                                      ("installed afresh with it in place", [], install_afresh)):
            with self.subTest(name):
                added = run("dpkg-statoverride", *options, "--add", "root", "games", "2770", SHARED)
                self.assertEqual(added.returncode, 0, added.stderr)
                try:
                    action()
                    info = os.stat(SHARED)
                    self.assertEqual((info.st_uid, info.st_gid, oct(stat.S_IMODE(info.st_mode))),
                                     (0, games, oct(0o2770)))
                finally:
                    drop_override()
        reinstall()
        info = os.stat(SHARED)
        self.assertEqual((info.st_uid, info.st_gid, oct(stat.S_IMODE(info.st_mode))),
                         (0, games, oct(0o2775)))

    def test_command_line(self):
        usage = run(PROGRAM, "--help").stdout
        # arguments, exit code, standard output, first line of standard error
        cases = [
            (["--version"], 0, "munchor-vesper 5.0\n", None),
            (["--help"], 0, usage, None),
            (["--bogus"], 2, "", "munchor-vesper: unknown option '--bogus'"),
        ]
        self.assertTrue(usage.startswith("Usage: munchor-vesper"), usage)
        self.assertIn("Esc", usage)
        with tempfile.TemporaryDirectory() as home:
            for arguments, code, out, error in cases:
                with self.subTest(arguments=arguments):
                    done = run(PROGRAM, *arguments, cwd=home, env=dict(os.environ, HOME=home))
                    self.assertEqual(done.returncode, code)
                    self.assertEqual(done.stdout, out)
                    if error is None:
                        self.assertEqual(done.stderr, "")
                    else:
                        self.assertEqual(done.stderr.split("\n")[0], error)
                        self.assertIn(usage, done.stderr)
                    self.assertEqual(os.listdir(home), [], "nothing saved for an option")

    def test_game_starts_from_an_empty_folder_and_quits_with_escape(self):
        with GameRun(program=PROGRAM) as game:
            shutil.rmtree(game.work, ignore_errors=True)
            os.makedirs(game.work)
            game.start()
            game.to_title()
            where, colour = TITLE_YELLOW_AT
            self.assertTrue(near(game.screenshot("package-title").getpixel(where), colour))
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0)
            self.assertEqual(game.stderr, "")
            self.assertTrue(os.path.isfile(game.settings_file))
            self.assertEqual(os.listdir(game.work), [], "nothing written where it started")
            # root may write the shared folder, so the table went there, for the group
            scores = os.stat(os.path.join(SHARED, SCORES_NAME))
            self.assertEqual(scores.st_gid, os.stat(SHARED).st_gid)
            self.assertEqual(stat.S_IMODE(scores.st_mode), 0o664)

    def test_players_of_the_group_games_share_the_table_others_keep_their_own(self):
        """The same unprivileged player once with the group games among
        their groups and once without: the first table lands in the shared
        folder, for the group, the second in the player's own folder."""
        player = pwd.getpwnam("nobody")
        games = grp.getgrnam("games").gr_gid
        for groups, shared in (([games], True), ([], False)):
            with self.subTest(groups=groups), tempfile.TemporaryDirectory() as root:
                home, work = os.path.join(root, "home"), os.path.join(root, "work")
                os.makedirs(home)
                os.makedirs(work)
                os.chown(home, player.pw_uid, player.pw_gid)
                os.chmod(root, 0o755)
                in_shared = os.path.join(SHARED, SCORES_NAME)
                if os.path.exists(in_shared):
                    os.remove(in_shared)    # each player starts from no table at all
                code, output = self.run_until_ready_then_stop(player, groups, home, work)
                self.assertEqual(code, 0, output)
                own = os.path.join(home, ".local", "share", "munchor-vesper", SCORES_NAME)
                self.assertEqual(os.path.isfile(own), not shared)
                self.assertEqual(os.path.isfile(in_shared), shared)
                if shared:
                    info = os.stat(in_shared)
                    self.assertEqual((info.st_uid, info.st_gid), (player.pw_uid, games))
                    self.assertEqual(stat.S_IMODE(info.st_mode), 0o664)

    @staticmethod
    def run_until_ready_then_stop(player, groups, home, work):
        """Starts the installed game as the player on SDL's dummy drivers,
        waits until it is ready, then asks it to stop as a window manager
        would; returns its exit code and output."""
        def become_player():
            os.setgroups(groups)
            os.setgid(player.pw_gid)
            os.setuid(player.pw_uid)
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                       "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
        with tempfile.TemporaryFile() as output:
            game = subprocess.Popen([PROGRAM], cwd=work, env=environment, stdin=subprocess.DEVNULL,
                                    stdout=output, stderr=subprocess.STDOUT, preexec_fn=become_player)
            try:
                end = time.time() + 20
                while time.time() < end and game.poll() is None:
                    output.seek(0)
                    if b"EVERYTHING working..." in output.read():
                        break
                    time.sleep(0.1)
                game.send_signal(signal.SIGTERM)
                code = game.wait(20)
            finally:
                if game.poll() is None:
                    game.kill()
                    game.wait()
            output.seek(0)
            return code, output.read().decode("latin-1")

    def test_remove_keeps_the_scores_and_purge_leaves_nothing(self):
        scores = os.path.join(SHARED, SCORES_NAME)
        if not os.path.exists(scores):
            with open(scores, "w") as f:
                f.write("kept\n")
        with open(scores, "rb") as f:
            saved = f.read()
        environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.run(["apt-get", "remove", "-y", "-qq", PACKAGE], check=True,
                       capture_output=True, env=environment)
        self.assertEqual(package_state(), "config-files")
        self.assertFalse(os.path.exists(PROGRAM))
        with open(scores, "rb") as f:
            self.assertEqual(f.read(), saved)

        subprocess.run(["apt-get", "purge", "-y", "-qq", PACKAGE], check=True,
                       capture_output=True, env=environment)
        self.assertEqual(package_state(), "not-installed")
        left = [path for path in self.listed if os.path.lexists(path) and
                (not os.path.isdir(path) or "munchor-vesper" in path)]
        self.assertEqual(left, [])
        self.assertFalse(os.path.lexists(SHARED), "purge leaves the shared scores")


class LastTestLast(unittest.TestLoader):
    """Runs the remove-and-purge test after all the others."""

    def getTestCaseNames(self, case_class):
        return sorted(super().getTestCaseNames(case_class), key=lambda name: name == LAST_TEST)


if __name__ == "__main__":
    debs = []
    while len(sys.argv) > 1 and sys.argv[1].endswith(".deb"):
        debs.append(sys.argv.pop(1))
    if debs:
        PACKAGE_FILE = game_package_file(debs)
    unittest.main(testLoader=LastTestLast(), verbosity=2)
