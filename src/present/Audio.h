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
};

extern Audio* TheAudio;

extern const char* const MusicFiles[MusicTrackCount];
extern const char* const SoundFiles[SoundCount];

// Tests listen here for the sounds the game plays; null in the game.
extern void (*SoundPlayedHook)(Uint8 sound);
