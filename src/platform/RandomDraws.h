// RandomDraws: the ghosts' random draws and their seed, the same row of
// numbers for one seed in the desktop and the browser builds.
#pragma once
#include <cstdint>

// The seed of the ghosts' random draws: the clock in seconds, or the number
// in MUNCHOR_SEED, which tests set to replay the same game in the desktop
// and the browser builds.  Players never set it.
unsigned RandomSeed();

// The ghosts' random draws: the numbers of the desktop C library's rand()
// for the same seed, drawn from AdditiveRandom in both builds, so that one
// seed plays the same game everywhere and the generator's state can be
// kept and put back (a replay starts from it).
void SeedRandomDraws(unsigned seed);
int RandomDraw();

// The generator's whole state: the table, and where the draws read it.
struct RandomState {
    uint32_t Table[31];
    uint8_t Front, Rear;
};
RandomState SavedRandomDraws();
void RestoreRandomDraws(const RandomState& state);
// The state SeedRandomDraws(seed) leaves.
RandomState RandomStateForSeed(unsigned seed);
// A state the draws can go on from: Front 3 places after Rear, both in the
// table.  A replay file's state is taken only when it is.
bool RandomStateIsWhole(const RandomState& state);

// The desktop C library's generator: each number the sum of the ones 3 and
// 31 places back, the table filled from the seed by a multiplicative
// generator and stirred 310 times; a draw is the sum without its lowest bit.
class AdditiveRandom {
public:
    void Seed(unsigned seed);
    int Draw();
    RandomState State() const;
    void Restore(const RandomState& state);

private:
    static const int Lag = 31;
    uint32_t Table[Lag];
    int Front = 3;  // the one 3 back is at Front, the one 31 back at Rear
    int Rear = 0;
};
