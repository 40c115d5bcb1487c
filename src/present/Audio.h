// Audio: the five music tracks, the seventeen sound effects, the current
// track and the two volumes, on top of SDL_mixer.  One instance, reached
// through TheAudio.
#pragma once
#include "SDL.h"
#include "SDL_mixer.h"

enum MusicTrack {
    TitleMusic = 0,
    InGameMusic1,
    InGameMusic2,
    InGameMusic3,
    InGameMusic4,
    MusicTrackCount,
};

enum SoundId {
    MovePiece = 0,
    PieceRotate,
    PieceDrop,
    PieceCollision,
    LineCleared,
    QuatrelCleared,
    LevelUp,
    IncomingLine,
    GameOver,
    NewTopHighScore,
    Danger,
    EatSmallPellet,
    Death,
    EatGhost,
    GhostsScared,
    Start,
    OneUp,
    SoundCount,
};

const int MixingChannels = 16;
const int DefaultVolume = 64;  // "Medium"
const int FullVolume = 128;

// Room for one remembered failure line.
const int FailureLineSize = 256;

class Audio {
public:
    Audio();
    virtual ~Audio();

    Mix_Music* MusicTracks[MusicTrackCount];
    int MusicVolume;
    Uint8 CurrentTrack;
    Mix_Chunk* Sounds[SoundCount];
    int SoundVolume;

    void LoadMusic();
    void UnloadMusic();
    void PlayMusic(Uint8 track);
    void LoadSounds();
    void UnloadSounds();
    void PlaySound(Uint8 sound);

    // The main loop's music keeper: restart CurrentTrack when nothing plays,
    // except on the thank-you page.
    void KeepMusicPlaying(Uint8 screen);

    // A track that does not load or play is retried every frame, and a sound
    // may fail many times over: each failure line is written once and then
    // kept back while it repeats word for word, until the track or sound
    // loads or plays again.  Empty text: nothing kept back.
    char MusicLoadFailure[MusicTrackCount][FailureLineSize];
    char MusicPlayFailure[MusicTrackCount][FailureLineSize];
    char SoundPlayFailure[SoundCount][FailureLineSize];
};

extern Audio* TheAudio;

extern const char* const MusicFiles[MusicTrackCount];
extern const char* const SoundFiles[SoundCount];

// Tests listen here for the sounds the game plays; null in the game.
extern void (*SoundPlayedHook)(Uint8 sound);
