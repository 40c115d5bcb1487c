// Data files that are not regular files: a pipe, a folder or a device in the
// place of a picture, maze map, sound or music track reads as a missing file,
// with the very line a missing file gets, and never hangs the game (a pipe
// without a writer would block a plain open).  Links to regular files, as
// the build's data folder holds them, are followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "InstalledData.h"
#include "TestWorld.h"

namespace {

// A working folder of its own with an empty data tree; a hang turns into a
// failure after a few seconds instead of stalling the run.
class SpecialDataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        alarm(20);
        char pattern[] = "/tmp/munchor-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Root = pattern;
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        OldFolder = here;
        ASSERT_EQ(chdir(Root.c_str()), 0);
        for (const char* folder : {"data", "data/visuals", "data/boards", "data/sounds", "data/music"})
            ASSERT_EQ(mkdir(folder, 0755), 0);
    }
    void TearDown() override {
        alarm(0);
        ASSERT_EQ(chdir(OldFolder.c_str()), 0);
        ASSERT_EQ(system(("rm -rf '" + Root + "'").c_str()), 0);
    }
    std::string Root, OldFolder;
};

enum Entry { Missing, Pipe, Folder, DeviceLink, DanglingLink, Regular, LinkToRegular };

void Make(const std::string& path, Entry entry) {
    remove(path.c_str());
    rmdir(path.c_str());
    switch (entry) {
        case Missing: break;
        case Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
        case Folder: ASSERT_EQ(mkdir(path.c_str(), 0755), 0); break;
        case DeviceLink: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); break;
        case DanglingLink: ASSERT_EQ(symlink("no-such-file", path.c_str()), 0); break;
        case Regular: std::ofstream(path) << "x"; break;
        case LinkToRegular:
            std::ofstream(path + ".real") << "x";
            char here[4096];
            ASSERT_NE(getcwd(here, sizeof here), nullptr);
            ASSERT_EQ(symlink((here + ("/" + path) + ".real").c_str(), path.c_str()), 0);
            break;
    }
}

TEST_F(SpecialDataFiles, OnlyRegularFilesCountAfterFollowingLinks) {
    struct Case {
        Entry Kind;
        bool Regular;
    };
    const Case cases[] = {{Missing, false}, {Pipe, false},      {Folder, false},       {DeviceLink, false},
                          {DanglingLink, false}, {Regular, true}, {LinkToRegular, true}};
    for (const Case& c : cases) {
        Make("data/file", c.Kind);
        EXPECT_EQ(IsRegularDataFile("data/file"), c.Regular) << "entry kind " << c.Kind;
    }
}

std::string Captured(void (*load)()) {
    fflush(stdout);
    fflush(stderr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    load();
    fflush(stdout);
    fflush(stderr);
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
}

struct LoaderCase {
    const char* Name;
    const char* Path;
    void (*Load)();
    const char* Line;  // what the missing file's line starts with
};

const LoaderCase LoaderCases[] = {
    {"picture", "data/visuals/Pizza.gif",
     [] { EXPECT_EQ(LoadPictureForDisplay("data/visuals/Pizza.gif"), nullptr); },
     "Couldn't load data/visuals/Pizza.gif: "},
    {"maze map", TileMapFile, [] { EXPECT_EQ(TheTiles->CheckMazeMaps(), -1); },
     "Couldn't load data/boards/Level1.bmp: "},
    {"sound", SoundFiles[0],
     [] {
         TheAudio->LoadSounds();
         EXPECT_EQ(TheAudio->Sounds[0], nullptr);
     },
     "Couldn't load Sound: "},
    {"music track", MusicFiles[0],
     [] {
         // A fresh record: a track's failure line is not written twice in a row.
         delete TheAudio;
         TheAudio = new Audio();
         TheAudio->LoadMusic();
         EXPECT_EQ(TheAudio->MusicTracks[0], nullptr);
         TheAudio->UnloadMusic();
     },
     "Couldn't load Music: "},
};

TEST_F(SpecialDataFiles, LoadersTakeAnythingButARegularFileForAMissingOne) {
    TestWorld world;
    for (const LoaderCase& c : LoaderCases) {
        Make(c.Path, Missing);
        std::string missing = Captured(c.Load);
        EXPECT_EQ(missing.rfind(c.Line, 0), 0u) << c.Name << ": " << missing;
        for (Entry entry : {Pipe, Folder, DeviceLink}) {
            Make(c.Path, entry);
            EXPECT_EQ(Captured(c.Load), missing) << c.Name << ", entry kind " << entry;
        }
        Make(c.Path, Missing);
    }
}

}  // namespace
