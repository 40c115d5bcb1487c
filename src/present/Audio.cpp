// PLACEHOLDER: Audio: music tracks and sound effects.
#include "Audio.h"

Audio* TheAudio = nullptr;
void (*SoundPlayedHook)(Uint8 sound) = nullptr;
const char* const MusicFiles[MusicTrackCount] = {};
const char* const SoundFiles[SoundCount] = {};
Audio::Audio() : MusicTracks(), MusicVolume(DefaultVolume), CurrentTrack(0), Sounds(), SoundVolume(DefaultVolume) {}
Audio::~Audio() {}
void Audio::LoadMusic() {}
void Audio::UnloadMusic() {}
void Audio::PlayMusic(Uint8) {}
void Audio::LoadSounds() {}
void Audio::UnloadSounds() {}
void Audio::PlaySound(Uint8 sound) { if (SoundPlayedHook) SoundPlayedHook(sound); }
void Audio::KeepMusicPlaying(Uint8) {}
