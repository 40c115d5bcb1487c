"""The installed game: `cmake --install` into a prefix gives a program that
finds its data from its own place and starts from any folder, with the
desktop entry, the icons, the AppStream data and the manual page.  The
install uses Debian's layout for games, as the package does."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from harness import GameRun  # noqa: E402


class Install(unittest.TestCase):
    def test_installed_command_starts_the_game_from_any_folder(self):
        prefix = tempfile.mkdtemp(prefix="munchor-prefix-")
        try:
            # Where the data lies from the program is set at configure time:
            # configure a copy of the build for this prefix, then install it.
            # Its shared score folder is one that does not exist, never the
            # machine's.
            build = os.path.join(prefix, "build")
            source = os.environ.get("MUNCHOR_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
            subprocess.run(["cmake", "-S", source, "-B", build, "-DMUNCHOR_TESTS=OFF",
                            "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_INSTALL_PREFIX=" + prefix,
                            "-DMUNCHOR_INSTALL_BINDIR=games",
                            "-DMUNCHOR_INSTALL_DATADIR=share/games/munchor-vesper",
                            "-DMUNCHOR_SHARED_FOLDER=" + os.path.join(prefix, "no-shared-folder")],
                           check=True, capture_output=True)
            subprocess.run(["cmake", "--build", build, "-j2"], check=True, capture_output=True)
            subprocess.run(["cmake", "--install", build], check=True, capture_output=True)

            program = os.path.join(prefix, "games", "munchor-vesper")
            with open(program, "rb") as f:
                self.assertEqual(f.read(4), b"\x7fELF", "the program itself, not a launcher")
            for path in ["share/applications/munchor-vesper.desktop",
                         "share/metainfo/munchor-vesper.metainfo.xml",
                         "share/man/man6/munchor-vesper.6",
                         "share/games/munchor-vesper/data/fonts/Game_Font.font",
                         "share/games/munchor-vesper/data/boards/Level1.bmp",
                         "share/games/munchor-vesper/data/music/Title_Music.ogg"] + \
                        ["share/icons/hicolor/%dx%d/apps/munchor-vesper.png" % (size, size)
                         for size in (16, 22, 24, 32, 48, 64, 128, 256)]:
                self.assertTrue(os.path.exists(os.path.join(prefix, path)), path)
            with open(os.path.join(prefix, "share/applications/munchor-vesper.desktop")) as f:
                entry = f.read()
            self.assertIn("Exec=munchor-vesper", entry)
            self.assertIn("Icon=munchor-vesper", entry)

            # Started from a folder that holds no data at all.
            with GameRun(program=program) as run:
                shutil.rmtree(os.path.join(run.work, "data"))
                run.start()
                run.wait_for_output("EVERYTHING working...")
                run.wait_started()
                run.key("Escape")
                self.assertEqual(run.wait_exit(), 0)
                self.assertEqual(run.stderr, "")
                self.assertTrue(os.path.exists(run.settings_file))
        finally:
            shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
