"""The installed game: `cmake --install` into a prefix gives a command that
starts the game from any folder, with the desktop entry and the icon."""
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
            # The launcher knows its prefix from configure time: configure a
            # copy of the build for this prefix, then install it.  Its shared
            # score folder is one that does not exist, never the machine's.
            build = os.path.join(prefix, "build")
            source = os.environ.get("MUNCHOR_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
            subprocess.run(["cmake", "-S", source, "-B", build, "-DMUNCHOR_TESTS=OFF",
                            "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_INSTALL_PREFIX=" + prefix,
                            "-DMUNCHOR_SHARED_FOLDER=" + os.path.join(prefix, "no-shared-folder")],
                           check=True, capture_output=True)
            subprocess.run(["cmake", "--build", build, "-j2"], check=True, capture_output=True)
            subprocess.run(["cmake", "--install", build], check=True, capture_output=True)

            for path in ["bin/munchor-vesper",
                         "share/applications/munchor-vesper.desktop",
                         "share/icons/hicolor/128x128/apps/munchor-vesper.png",
                         "share/munchor-vesper/data/fonts/Game_Font.font",
                         "share/munchor-vesper/data/boards/Level1.bmp",
                         "share/munchor-vesper/data/music/Title_Music.ogg"]:
                self.assertTrue(os.path.exists(os.path.join(prefix, path)), path)
            with open(os.path.join(prefix, "share/applications/munchor-vesper.desktop")) as f:
                entry = f.read()
            self.assertIn("Exec=munchor-vesper", entry)
            self.assertIn("Icon=munchor-vesper", entry)

            # Started from a folder that holds no data at all.
            with GameRun(program=os.path.join(prefix, "bin", "munchor-vesper")) as run:
                shutil.rmtree(os.path.join(run.work, "data"))
                run.start()
                run.wait_for_output("EVERYTHING working...")
                time.sleep(0.5)
                run.key("Escape")
                self.assertEqual(run.wait_exit(), 0)
                self.assertEqual(run.stderr, "")
                self.assertTrue(os.path.exists(run.settings_file))
        finally:
            shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
