// Listens, for its lifetime, to the sounds the game plays (through
// SoundPlayedHook) and keeps them in order.  One recorder at a time.
#pragma once
#include <vector>

#include "SDL.h"

class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // How often the sound played since the recorder started or was cleared.
    int Times(Uint8 sound) const;
    void Clear() { Played.clear(); }

    std::vector<Uint8> Played;
};
