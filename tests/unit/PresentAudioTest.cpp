// Audio: the failure lines of a track retried every frame (written once
// until something changes), sounds at volume 0, sixteen channels and the
// dropped seventeenth sound, loading without files, running without a mixer,
// and the memory of thousands of track restarts.  Sounds are made in memory;
// the tests that need the music files say so when they are missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "Screens.h"
#include "TempFolder.h"
#include "TestWorld.h"

namespace {

int CountLines(const std::string& text, const std::string& start) {
    int count = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, start.size(), start) == 0) count++;
        at = end + 1;
    }
    return count;
}

// Both streams of the game, captured for the life of the object.
struct CapturedOutput {
    std::string Out, Err;
    CapturedOutput() {
        fflush(stdout);
        fflush(stderr);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
    }
    void Take() {
        fflush(stdout);
        fflush(stderr);
        Out = testing::internal::GetCapturedStdout();
        Err = testing::internal::GetCapturedStderr();
    }
};

// Runs a test in an empty folder of its own and comes back afterwards.
class InEmptyFolder {
public:
    InEmptyFolder() : Folder("munchor-audio") {
        char here[4096];
        Home = getcwd(here, sizeof here) ? here : "";
        Ok = !Home.empty() && Folder.Enter();
    }
    TempFolder Folder;
    std::string Home;
    bool Ok;
};

// Silence in the mixer's own format, long enough to keep a channel busy.
struct SilentSound {
    std::vector<Uint8> Samples;
    explicit SilentSound(int seconds) : Samples(size_t(22050 * 2 * seconds), 0) {}
    // Made by hand, as SDL_mixer would, so it exists even without a mixer;
    // Mix_FreeChunk frees the record and leaves the samples alone.
    Mix_Chunk* NewChunk() {
        Mix_Chunk* chunk = static_cast<Mix_Chunk*>(malloc(sizeof(Mix_Chunk)));
        chunk->allocated = 0;
        chunk->abuf = Samples.data();
        chunk->alen = Uint32(Samples.size());
        chunk->volume = MIX_MAX_VOLUME;
        return chunk;
    }
};

// The music kept going on a screen for some frames (after loading every
// track, when asked), and the lines written meanwhile: a failed load on
// standard error, a failed start on standard output.
struct MusicFrames {
    std::string Out, Err;
    int LoadFailures, PlayFailures;
};

MusicFrames KeepMusicPlayingFor(int frames, Uint8 screen, bool loadFirst = false) {
    CapturedOutput output;
    if (loadFirst) TheAudio->LoadMusic();
    for (int frame = 0; frame < frames; frame++) TheAudio->KeepMusicPlaying(screen);
    output.Take();
    return {output.Out, output.Err, CountLines(output.Err, "Couldn't load Music: "),
            CountLines(output.Out, "Mix_PlayMusic: ")};
}

const char* const MusicMissing =
    "the music files are not in data/music yet (run from the build folder)";

TEST(AudioTest, StartsOnTheTitleTrackAtMediumVolume) {
    Audio audio;
    EXPECT_EQ(audio.CurrentTrack, TitleMusic);
    EXPECT_EQ(audio.MusicVolume, 64);
    EXPECT_EQ(audio.SoundVolume, 64);
    for (Mix_Chunk* chunk : audio.Sounds) EXPECT_EQ(chunk, nullptr);
    for (Mix_Music* music : audio.MusicTracks) EXPECT_EQ(music, nullptr);
}

TEST(AudioTest, MissingTrackIsRetriedEveryFrameButReportedOnce) {
    InEmptyFolder folder;
    ASSERT_TRUE(folder.Ok);
    TestWorld world(WithMixer);
    ASSERT_TRUE(world.Ok()) << world.Error;

    MusicFrames first = KeepMusicPlayingFor(40, ScreenId::TitleScreen, true);
    EXPECT_EQ(first.LoadFailures, MusicTrackCount) << first.Err;
    EXPECT_EQ(first.PlayFailures, 1) << first.Out;

    // The load failure changes: the file is there now but is no track.  It
    // is written once; the play failure reads as before and stays back.
    ASSERT_EQ(mkdir("data", 0700), 0);
    ASSERT_EQ(mkdir("data/music", 0700), 0);
    std::ofstream("data/music/Title_Music.ogg") << "no track at all";
    MusicFrames second = KeepMusicPlayingFor(40, ScreenId::TitleScreen);
    EXPECT_EQ(second.LoadFailures, 1) << second.Err;
    EXPECT_EQ(first.Err.find(second.Err), std::string::npos) << "a new line, not a repeat";
    EXPECT_EQ(second.PlayFailures, 0) << second.Out;

    // Another track is another place: its play failure is new.
    TheAudio->CurrentTrack = InGameMusic2;
    MusicFrames third = KeepMusicPlayingFor(40, ScreenId::PlayingGameScreen);
    EXPECT_EQ(third.LoadFailures, 0) << third.Err;
    EXPECT_EQ(third.PlayFailures, 1) << third.Out;
}

TEST(AudioTest, NoMusicIsStartedOnTheThankYouPage) {
    InEmptyFolder folder;
    ASSERT_TRUE(folder.Ok);
    TestWorld world(WithMixer);
    ASSERT_TRUE(world.Ok()) << world.Error;
    MusicFrames output = KeepMusicPlayingFor(10, ScreenId::ThankYouScreen);
    EXPECT_EQ(output.Out + output.Err, "");
}

TEST(AudioTest, TrackThatComesBackPlaysAndAFailureAfterThatIsReportedAgain) {
    InEmptyFolder folder;
    ASSERT_TRUE(folder.Ok);
    std::string realData = folder.Home + "/data";
    ASSERT_EQ(access((realData + "/music/Title_Music.ogg").c_str(), R_OK), 0) << MusicMissing;
    TestWorld world(WithMixer);
    ASSERT_TRUE(world.Ok()) << world.Error;

    MusicFrames missing = KeepMusicPlayingFor(10, ScreenId::TitleScreen);
    EXPECT_EQ(missing.LoadFailures, 1) << missing.Err;
    EXPECT_EQ(missing.PlayFailures, 1) << missing.Out;

    ASSERT_EQ(symlink(realData.c_str(), "data"), 0);
    CapturedOutput back;
    TheAudio->KeepMusicPlaying(ScreenId::TitleScreen);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    back.Take();
    EXPECT_EQ(back.Out + back.Err, "");

    ASSERT_EQ(unlink("data"), 0);
    Mix_HaltMusic();
    MusicFrames again = KeepMusicPlayingFor(10, ScreenId::TitleScreen);
    EXPECT_EQ(again.LoadFailures, 1) << again.Err;
    EXPECT_EQ(again.PlayFailures, 1) << again.Out;
}

TEST(AudioTest, LoadingWithoutFilesReportsEachSoundAndTrackAndGoesOn) {
    InEmptyFolder folder;
    ASSERT_TRUE(folder.Ok);
    TestWorld world(WithMixer);
    ASSERT_TRUE(world.Ok()) << world.Error;
    CapturedOutput output;
    TheAudio->LoadMusic();
    TheAudio->LoadSounds();
    output.Take();
    EXPECT_EQ(CountLines(output.Err, "Couldn't load Sound: "), SoundCount) << output.Err;
    EXPECT_EQ(CountLines(output.Err, "Couldn't load Music: "), MusicTrackCount) << output.Err;
    for (Mix_Chunk* chunk : TheAudio->Sounds) EXPECT_EQ(chunk, nullptr);
}

TEST(AudioTest, EverySoundAndTrackLoadsFromTheData) {
    ASSERT_EQ(access(MusicFiles[TitleMusic], R_OK), 0) << MusicMissing;
    TestWorld world(WithMixer);
    ASSERT_TRUE(world.Ok()) << world.Error;
    CapturedOutput output;
    TheAudio->LoadMusic();
    TheAudio->LoadSounds();
    output.Take();
    EXPECT_EQ(output.Err, "");
    for (int sound = 0; sound < SoundCount; sound++)
        EXPECT_NE(TheAudio->Sounds[sound], nullptr) << SoundFiles[sound];
    for (int track = 0; track < MusicTrackCount; track++)
        EXPECT_NE(TheAudio->MusicTracks[track], nullptr) << MusicFiles[track];
}

TEST(AudioTest, SoundAtVolumeZeroStillTakesAChannel) {
    SilentSound silence(2);
    TestWorld world(WithMixer);
    ASSERT_TRUE(world.Ok()) << world.Error;
    TheAudio->Sounds[PieceDrop] = silence.NewChunk();
    TheAudio->Sounds[EatGhost] = silence.NewChunk();
    TheAudio->SoundVolume = 0;
    CapturedOutput output;
    TheAudio->PlaySound(PieceDrop);
    output.Take();
    EXPECT_EQ(output.Out, "");
    EXPECT_EQ(Mix_Playing(-1), 1);
    // The volume reached every channel and every loaded sound.
    for (int channel = 0; channel < MixingChannels; channel++)
        EXPECT_EQ(Mix_Volume(channel, -1), 0) << "channel " << channel;
    EXPECT_EQ(Mix_VolumeChunk(TheAudio->Sounds[EatGhost], -1), 0);
}

TEST(AudioTest, SeventeenthOverlappingSoundIsDroppedWithItsLine) {
    SilentSound silence(3);
    TestWorld world(WithMixer);
    ASSERT_TRUE(world.Ok()) << world.Error;
    TheAudio->Sounds[EatSmallPellet] = silence.NewChunk();
    TheAudio->Sounds[GhostsScared] = silence.NewChunk();

    CapturedOutput full;
    for (int call = 0; call < 16; call++) TheAudio->PlaySound(EatSmallPellet);
    EXPECT_EQ(Mix_Playing(-1), 16);
    TheAudio->PlaySound(EatSmallPellet);
    TheAudio->PlaySound(EatSmallPellet);  // the same drop again: kept back
    TheAudio->PlaySound(GhostsScared);    // another sound: its own line
    full.Take();
    EXPECT_EQ(CountLines(full.Out, "Mix_PlayChannel: "), 2) << full.Out;
    EXPECT_EQ(Mix_Playing(-1), 16);

    // Once the sound has played again, a new drop is reported again.
    Mix_HaltChannel(3);
    CapturedOutput after;
    TheAudio->PlaySound(EatSmallPellet);
    TheAudio->PlaySound(EatSmallPellet);
    after.Take();
    EXPECT_EQ(CountLines(after.Out, "Mix_PlayChannel: "), 1) << after.Out;
}

TEST(AudioTest, WithoutAMixerTheGameRunsSilent) {
    SilentSound silence(1);
    InEmptyFolder folder;
    ASSERT_TRUE(folder.Ok);
    {
        // A mixer opened and closed before leaves SDL_mixer's channel count
        // behind; the calls below must still not touch the channels.
        TestWorld opened(WithMixer);
        ASSERT_TRUE(opened.Ok()) << opened.Error;
    }
    TestWorld world(0);
    CapturedOutput output;
    TheAudio->LoadMusic();
    TheAudio->LoadSounds();
    TheAudio->Sounds[Death] = silence.NewChunk();  // as if one had loaded
    for (int frame = 0; frame < 40; frame++) {
        TheAudio->KeepMusicPlaying(ScreenId::PlayingGameScreen);
        for (int sound = 0; sound < SoundCount; sound++) TheAudio->PlaySound(Uint8(sound));
    }
    TheAudio->UnloadSounds();
    TheAudio->UnloadMusic();
    output.Take();
    EXPECT_EQ(CountLines(output.Err, "Couldn't load Sound: "), SoundCount);
    EXPECT_EQ(CountLines(output.Err, "Couldn't load Music: "), MusicTrackCount);
    EXPECT_EQ(CountLines(output.Out, "Mix_PlayMusic: "), 1) << output.Out;
    EXPECT_EQ(CountLines(output.Out, "Mix_PlayChannel: "), SoundCount) << output.Out;
}

// Without a mixer no track can ever play, so a track's file is not opened
// again in every frame: a change to the file shows no new load failure.
TEST(AudioTest, WithoutAMixerAFailedTrackIsNotLoadedAgainEveryFrame) {
    InEmptyFolder folder;
    ASSERT_TRUE(folder.Ok);
    TestWorld world(0);
    MusicFrames first = KeepMusicPlayingFor(10, ScreenId::TitleScreen, true);
    EXPECT_EQ(first.PlayFailures, 1) << first.Out;

    ASSERT_EQ(mkdir("data", 0700), 0);
    ASSERT_EQ(mkdir("data/music", 0700), 0);
    std::ofstream(MusicFiles[TheAudio->CurrentTrack]) << "no track at all";
    MusicFrames later = KeepMusicPlayingFor(10, ScreenId::TitleScreen);
    EXPECT_EQ(later.Out + later.Err, "") << "the file was opened again";
    TheAudio->UnloadMusic();
}

TEST(AudioTest, ThousandsOfTrackRestartsLeaveMemoryFlat) {
    SKIP_MEMORY_CHECK_WHEN_SANITIZED();
    ASSERT_EQ(access(MusicFiles[TitleMusic], R_OK), 0) << MusicMissing;
    TestWorld world(WithMixer);
    ASSERT_TRUE(world.Ok()) << world.Error;
    TheAudio->LoadMusic();
    for (int warmUp = 0; warmUp < 200; warmUp++) TheAudio->PlayMusic(Uint8(warmUp % MusicTrackCount));
    long before = ResidentKilobytes();
    for (int start = 0; start < 2000; start++) TheAudio->PlayMusic(Uint8(start % MusicTrackCount));
    long after = ResidentKilobytes();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_LT(after - before, 2048) << "kB before " << before << ", after " << after;
}

// The space bar in play holds the music where it is and lets it go on
// from there; the track is never stopped, so the main loop leaves it be.
class MusicInPlay : public PlayTest {
protected:
    MusicInPlay() : PlayTest(WithVideo | WithMixer) {}
    void SetUp() override {
        ASSERT_TRUE(World.Ok()) << World.Error;
        PlayTest::SetUp();
        ParkGhosts();
        TheAudio->CurrentTrack = InGameMusic2;
        TheAudio->PlayMusic(TheAudio->CurrentTrack);
        ASSERT_EQ(Mix_PlayingMusic(), 1) << MusicMissing;
    }
    void PressSpace() {
        TheControl->KeyCharacter = ' ';
        PlayingGameScreen();
        TheControl->KeyCharacter = 0;
        TheAudio->KeepMusicPlaying(TheGame->ScreenToDisplay);
    }
};

TEST_F(MusicInPlay, SpacePausesAndResumesTheTrack) {
    const struct {
        Uint8 Paused;  // the game's pause flag after the key
        int MusicPaused;
    } presses[] = {{1, 1}, {0, 0}, {1, 1}, {0, 0}};
    for (const auto& p : presses) {
        PressSpace();
        ASSERT_EQ(TheGame->GamePaused, p.Paused);
        EXPECT_EQ(Mix_PausedMusic(), p.MusicPaused) << "game paused " << int(p.Paused);
        EXPECT_EQ(Mix_PlayingMusic(), 1) << "the track stays where it is";
    }
    PlayingGameScreen();
    EXPECT_EQ(Mix_PausedMusic(), 0) << "a frame without the key leaves the music playing";
}

}  // namespace
