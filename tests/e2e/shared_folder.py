"""The build's shared score folder and the lock that test runs take over it.

The machine-wide high-score folder is compiled into the program.  Test builds
point it into their own build tree (MUNCHOR_SHARED_FOLDER).  Runs of several
test processes (the end-to-end harness, the browser suite's desktop runs)
agree through a lock file beside that folder: ordinary runs hold it shared
and make sure the folder does not exist, a run that uses the folder holds it
alone, so no run ever sees another's folder.  The real /var/games folder is
never touched.  Kept apart from the harness, which starts an X server when
it is imported.
"""
import fcntl
import os

BUILD = os.environ.get("MUNCHOR_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
SHARED_FOLDER = os.environ.get("MUNCHOR_SHARED_FOLDER", "")
MACHINE_SHARED_FOLDER = "/var/games/munchor-vesper"


def shared_folder_is_private():
    """True when the program under test keeps its shared high scores in a
    folder of the build's own, which tests may create and remove."""
    if not SHARED_FOLDER or os.path.normpath(SHARED_FOLDER) == MACHINE_SHARED_FOLDER:
        return False
    build = os.path.realpath(BUILD)
    return os.path.realpath(SHARED_FOLDER).startswith(build + os.sep)


class SharedFolderLock:
    """A reader-writer lock over the build's shared score folder, held for a
    whole run: shared by runs that need the folder absent, alone by a run
    that makes and uses it."""

    def __init__(self, alone):
        self.descriptor = None
        if not shared_folder_is_private():
            return
        path = os.path.normpath(SHARED_FOLDER) + ".lock"
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.descriptor = os.open(path, os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o644)
        fcntl.flock(self.descriptor, fcntl.LOCK_EX if alone else fcntl.LOCK_SH)

    def release(self):
        if self.descriptor is not None:
            os.close(self.descriptor)
            self.descriptor = None
