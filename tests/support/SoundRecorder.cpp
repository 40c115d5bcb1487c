// The recorder of played sounds (see SoundRecorder.h).
#include "SoundRecorder.h"

#include "Audio.h"

namespace {
// Where Remember sends sounds; null outside a recorder's life, and sounds are then dropped.
SoundRecorder* Listening = nullptr;
void Remember(Uint8 sound) {
    if (Listening) Listening->Played.push_back(sound);
}
}  // namespace

SoundRecorder::SoundRecorder() {
    Listening = this;
    SoundPlayedHook = Remember;
}

SoundRecorder::~SoundRecorder() {
    SoundPlayedHook = nullptr;
    Listening = nullptr;
}

int SoundRecorder::Times(Uint8 sound) const {
    int times = 0;
    // Adds each comparison as 0 or 1, so sounds 3, 5, 3 give Times(3) == 2.
    for (Uint8 played : Played) times += played == sound;
    return times;
}
