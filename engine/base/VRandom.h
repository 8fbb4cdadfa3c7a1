// The engine's random numbers: a seedable generator with the classic C rand() range, so that
// formulas written as rand() % n or rand() / 32767 behave the same everywhere and tests repeat.
// Game code uses this, never the C library's rand().
#pragma once

#include <cstdint>

class VRandom
{
public:
    static constexpr int MAX = 32767;
    static constexpr unsigned DEFAULT_SEED = 1;

    static void Seed(unsigned seed);
    // 0 .. MAX
    static int Rand();
    // Rand() / MAX, so 0 and 1 both occur.
    static float RandFloat();

private:
    static uint32_t s_state;
};

// For call sites that read like rand() / RAND_MAX.
inline constexpr int VRAND_MAX = VRandom::MAX;
