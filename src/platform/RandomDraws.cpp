// The random draws' seed, and the copy of the desktop C library's
// generator that both builds draw from.
#include "RandomDraws.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
const char* const SeedVariable = "MUNCHOR_SEED";
// The table's first filling: x -> 16807 x mod (2^31 - 1), done without
// overflow by splitting x at 127773 = (2^31 - 1) / 16807.
const int64_t FillMultiplier = 16807;
const int64_t FillModulus = 2147483647;
const int64_t FillQuotient = 127773;
// 2836 is (2^31 - 1) mod 16807: 16807 x 127773 = 2147480811, which is 2836 short of the modulus.
const int64_t FillRemainder = 2836;
const int StirDraws = 310;
const unsigned long LargestSeed = 0xFFFFFFFFul;
}  // namespace

void AdditiveRandom::Seed(unsigned seed) {
    // A zero seed would fill the whole table with zeros and every draw would be 0, so 0 plays as
    // 1.
    if (seed == 0) seed = 1;
    // The library reads the seed as a signed 32-bit number.
    int64_t word = int32_t(seed);
    Table[0] = seed;
    for (int i = 1; i < Lag; i++) {
        int64_t high = word / FillQuotient, low = word % FillQuotient;
        word = FillMultiplier * low - FillRemainder * high;
        if (word < 0) word += FillModulus;
        Table[i] = uint32_t(word);
    }
    // Front starts 3 places after Rear, so each new entry is the sum of the ones 3 and 31 back.
    Front = 3;
    Rear = 0;
    for (int i = 0; i < StirDraws; i++) Draw();
}

int AdditiveRandom::Draw() {
    // The sum wraps modulo 2^32 and is kept whole in the table; the shift drops its lowest bit, so
    // a draw is never negative.
    Table[Front] += Table[Rear];
    int result = int(Table[Front] >> 1);
    // Both wrap at Lag together, so Front stays 3 after Rear: Front 30 and Rear 27 become 0 and
    // 28.
    Front = Front + 1 == Lag ? 0 : Front + 1;
    Rear = Rear + 1 == Lag ? 0 : Rear + 1;
    return result;
}

RandomState AdditiveRandom::State() const {
    RandomState state;
    for (int i = 0; i < Lag; i++) state.Table[i] = Table[i];
    state.Front = uint8_t(Front);
    state.Rear = uint8_t(Rear);
    return state;
}

void AdditiveRandom::Restore(const RandomState& state) {
    for (int i = 0; i < Lag; i++) Table[i] = state.Table[i];
    Front = state.Front;
    Rear = state.Rear;
}

bool RandomStateIsWhole(const RandomState& state) {
    const int lag = int(sizeof state.Table / sizeof state.Table[0]);
    // Front needs no bound of its own, since it must equal a value below lag.
    return state.Rear < lag && state.Front == (state.Rear + 3) % lag;
}

namespace {
AdditiveRandom GameRandom;
}

void SeedRandomDraws(unsigned seed) { GameRandom.Seed(seed); }
int RandomDraw() { return GameRandom.Draw(); }
RandomState SavedRandomDraws() { return GameRandom.State(); }
void RestoreRandomDraws(const RandomState& state) {
    // A state that fails the check leaves the generator as it was.
    if (RandomStateIsWhole(state)) GameRandom.Restore(state);
}

RandomState RandomStateForSeed(unsigned seed) {
    AdditiveRandom fresh;
    fresh.Seed(seed);
    return fresh.State();
}

unsigned RandomSeed() {
    const char* text = getenv(SeedVariable);
    if (text && *text) {
        char* end = nullptr;
        errno = 0;
        unsigned long seed = strtoul(text, &end, 10);
        // The minus is refused by hand, since strtoul would wrap it to a large number; trailing
        // text or an overflow fails too.
        if (*end == '\0' && errno == 0 && text[0] != '-' && seed <= LargestSeed)
            return unsigned(seed);
        fprintf(stderr, "%s is not a number: %s\n", SeedVariable, text);
    }
    return unsigned(time(nullptr));
}
