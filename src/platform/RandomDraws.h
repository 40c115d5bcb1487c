// RandomDraws: the ghosts' random draws and their seed, the same row of
// numbers for one seed in the desktop and the browser builds.
#pragma once
#include <cstdint>

// The seed of the ghosts' random draws: the clock in seconds, or the number
// in MUNCHOR_SEED, which tests set to replay the same game in the desktop
// and the browser builds.  Players never set it.
unsigned RandomSeed();

// The ghosts' random draws come from the C library's generator.  The
// browser's C library has another one; there the same numbers come from
// AdditiveRandom, so that one seed plays the same game everywhere.
void SeedRandomDraws(unsigned seed);
int RandomDraw();

// The desktop C library's generator: each number the sum of the ones 3 and
// 31 places back, the table filled from the seed by a multiplicative
// generator and stirred 310 times; a draw is the sum without its lowest bit.
class AdditiveRandom {
public:
    void Seed(unsigned seed);
    int Draw();

private:
    static const int Lag = 31;
    uint32_t Table[Lag];
    int Front = 3;  // the one 3 back is at Front, the one 31 back at Rear
    int Rear = 0;
};
