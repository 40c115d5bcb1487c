// Audio: the five music tracks and seventeen sound effects on SDL_mixer,
// starting a track afresh (the main loop restarts it whenever it stops),
// playing sounds at the current volume, and the failure lines, which a
// track retried every frame must not repeat forty times a second.
#include "Audio.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "DataFile.h"
#include "Game.h"

Audio* TheAudio = nullptr;
void (*SoundPlayedHook)(Uint8 sound) = nullptr;

const char* const MusicFiles[MusicTrackCount] = {
    "data/music/Title_Music.ogg",
    "data/music/InGame_Music01.ogg",
    "data/music/InGame_Music02.ogg",
    "data/music/InGame_Music03.ogg",
    "data/music/InGame_Music04.ogg",
};

const char* const SoundFiles[SoundCount] = {
    "data/sounds/Move_Piece.wav",
    "data/sounds/Piece_Rotate.wav",
    "data/sounds/Piece_Drop.wav",
    "data/sounds/Piece_Collision.wav",
    "data/sounds/Line_Cleared.wav",
    "data/sounds/Quatrel_Cleared.wav",
    "data/sounds/Level_Up.wav",
    "data/sounds/Incoming_Line.wav",
    "data/sounds/Game_Over.wav",
    "data/sounds/New_Top_High_Score.wav",
    "data/sounds/Danger.wav",
    "data/sounds/Eat_Small_Pellet.wav",
    "data/sounds/Death.wav",
    "data/sounds/Eat_Ghost.wav",
    "data/sounds/Ghosts_Scared.wav",
    "data/sounds/Start.wav",
    "data/sounds/1up.wav",
};

// The mixer's device: 22050 Hz, signed 16-bit little-endian mono, in
// blocks of 512 sample frames.
const int MixerFrequency = 22050;
const Uint16 MixerFormat = AUDIO_S16LSB;
const int MixerChannels = 1;
const int MixerChunkSize = 512;

const int PlayTrackOnce = 1;      // looping comes from the main loop's restart
const int PlayOnce = 0;
const int AnyFreeChannel = -1;
const int NoTimeLimit = -1;

Audio::Audio()
    : MusicTracks(),
      MusicVolume(DefaultVolume),
      CurrentTrack(TitleMusic),
      Sounds(),
      SoundVolume(DefaultVolume),
      SoundsOff(0),
      MusicLoadFailure(),
      MusicPlayFailure(),
      SoundPlayFailure() {}

Audio::~Audio() {}

// The mixer's channels exist only while the device is open; without it the
// channel calls must not be made at all.
static bool MixerIsOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// Writes a failure line unless it is the one last written in this place.
static void WriteFailureOnce(FILE* stream, char* lastLine, const char* format, ...) {
    char line[FailureLineSize];
    va_list values;
    va_start(values, format);
    vsnprintf(line, sizeof line, format, values);
    va_end(values);
    if (strcmp(line, lastLine) == 0) return;
    fputs(line, stream);
    fflush(stream);
    strcpy(lastLine, line);
}

// Loads a track, reporting a failure; the handle is null then.
static Mix_Music* LoadTrack(Uint8 track, char* lastFailure) {
    Mix_Music* music = DataFileOpens(MusicFiles[track], PathInError::Quoted) ? Mix_LoadMUS(MusicFiles[track]) : nullptr;
    if (!music)
        WriteFailureOnce(stderr, lastFailure, "Couldn't load %s: %s\n", "Music", SDL_GetError());
    else
        lastFailure[0] = '\0';
    return music;
}

void Audio::LoadMusic() {
    for (Uint8 track = 0; track < MusicTrackCount; track++)
        MusicTracks[track] = LoadTrack(track, MusicLoadFailure[track]);
    ApplyMusicVolume();
}

void Audio::UnloadMusic() {
    Mix_HaltMusic();
    for (Mix_Music*& music : MusicTracks) {
        if (music) Mix_FreeMusic(music);
        music = nullptr;
    }
}

void Audio::PlayMusic(Uint8 track) {
    if (track >= MusicTrackCount) return;
    if (Mix_PlayingMusic() == 1) Mix_HaltMusic();
    if (MusicTracks[track]) Mix_FreeMusic(MusicTracks[track]);
    MusicTracks[track] = LoadTrack(track, MusicLoadFailure[track]);
    ApplyMusicVolume();
    if (Mix_PlayMusic(MusicTracks[track], PlayTrackOnce) == -1)
        WriteFailureOnce(stdout, MusicPlayFailure[track], "Mix_PlayMusic: %s\n", SDL_GetError());
    else
        MusicPlayFailure[track][0] = '\0';
}

void Audio::KeepMusicPlaying(Uint8 screen) {
    // Without a mixer no track can ever play: once its start has failed
    // there is nothing to retry, and the file is not opened again each frame.
    if (!MixerIsOpen() && CurrentTrack < MusicTrackCount && MusicPlayFailure[CurrentTrack][0])
        return;
    if (Mix_PlayingMusic() != 1 && screen != ScreenId::ThankYouScreen) PlayMusic(CurrentTrack);
}

void Audio::LoadSounds() {
    for (int sound = 0; sound < SoundCount; sound++) {
        Sounds[sound] = nullptr;
        SDL_RWops* file = OpenDataFile(SoundFiles[sound]);
        if (file) Sounds[sound] = Mix_LoadWAV_RW(file, 1);
        if (!Sounds[sound]) {
            fprintf(stderr, "Couldn't load %s: %s\n", "Sound", SDL_GetError());
            continue;
        }
        Mix_VolumeChunk(Sounds[sound], FullVolume);
    }
}

void Audio::UnloadSounds() {
    if (MixerIsOpen()) Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : Sounds) {
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
}

void Audio::PlaySound(Uint8 sound) {
    if (SoundPlayedHook) SoundPlayedHook(sound);
    if (sound >= SoundCount || SoundsOff) return;
    int channel = -1;
    if (MixerIsOpen()) {
        // A volume change made anywhere reaches every channel and sound here.
        ApplySoundVolume();
        channel = Mix_PlayChannelTimed(AnyFreeChannel, Sounds[sound], PlayOnce, NoTimeLimit);
    } else {
        SDL_SetError("Audio device hasn't been opened");
    }
    if (channel == -1)
        WriteFailureOnce(stdout, SoundPlayFailure[sound], "Mix_PlayChannel: %s\n", SDL_GetError());
    else
        SoundPlayFailure[sound][0] = '\0';
}

bool Audio::OpenMixer() {
    bool opened = Mix_OpenAudio(MixerFrequency, MixerFormat, MixerChannels, MixerChunkSize) != -1;
    if (!opened)
        fprintf(stderr, "Mix_OpenAudio: %s\n", SDL_GetError());
    else
        printf("SDL Mixer initialized...\n");
    Mix_AllocateChannels(MixingChannels);
    ApplySoundVolume();
    return opened;
}

void Audio::CloseMixer() {
    UnloadSounds();
    Mix_AllocateChannels(0);
    UnloadMusic();
    CloseMixerDevice();
}

void CloseMixerDevice() { Mix_CloseAudio(); }

void Audio::ApplyMusicVolume() { Mix_VolumeMusic(MusicVolume); }

void Audio::ApplySoundVolume() {
    for (int channel = 0; channel < MixingChannels; channel++) Mix_Volume(channel, SoundVolume);
    for (Mix_Chunk* chunk : Sounds)
        if (chunk) Mix_VolumeChunk(chunk, SoundVolume);
}

void Audio::PauseMusic() { Mix_PauseMusic(); }

void Audio::ResumeMusic() { Mix_ResumeMusic(); }
