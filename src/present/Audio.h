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

// The sound files keep the names they came with; what each is for in this
// game (the ones never played are loaded all the same):
enum SoundId {
    MovePiece = 0,    // never played
    PieceRotate,      // never played
    PieceDrop,        // the menu click: a button pressed, a menu line moved or an option changed
    PieceCollision,   // never played
    LineCleared,      // never played
    QuatrelCleared,   // never played
    LevelUp,          // an in-game key: pause, next music track, debug mode
    IncomingLine,     // never played
    GameOver,         // never played
    NewTopHighScore,  // never played
    Danger,           // never played
    EatSmallPellet,   // a pellet or power pellet eaten
    Death,            // a ghost caught Munchor
    EatGhost,         // Munchor ate a scared ghost
    GhostsScared,     // the pulse while the ghosts are scared
    Start,            // the maze laid out afresh: a game starts or a maze was cleared
    OneUp,            // the extra life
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
    // 1 where no sound is wanted at all (a replay re-played to check it):
    // sounds are neither played nor their failure told.
    Uint8 SoundsOff;

    void LoadMusic();
    void UnloadMusic();
    void PlayMusic(Uint8 track);
    void LoadSounds();
    void UnloadSounds();
    void PlaySound(Uint8 sound);

    // Opens the mixer with its sixteen channels at SoundVolume; false (and
    // the failure line written) when there is no sound device, and the game
    // then goes on silent.
    bool OpenMixer();
    // Stops and frees the sounds and music and closes the mixer.
    void CloseMixer();
    // MusicVolume reaches the music, SoundVolume every channel and sound.
    void ApplyMusicVolume();
    void ApplySoundVolume();
    // Holds the playing track where it is, and lets it go on from there.
    void PauseMusic();
    void ResumeMusic();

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

// Closes the mixer's device alone, as a failed start-up does before the
// program ends (the sound thread must not outlive it).
void CloseMixerDevice();

extern const char* const MusicFiles[MusicTrackCount];
extern const char* const SoundFiles[SoundCount];

// Tests listen here for the sounds the game plays; null in the game.
extern void (*SoundPlayedHook)(Uint8 sound);
