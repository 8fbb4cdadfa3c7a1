#include "engine/base/VRandom.h"

namespace {

// The classic linear congruential step, so one seed gives one sequence on every machine.
constexpr uint32_t kMultiplier = 214013u;
constexpr uint32_t kIncrement = 2531011u;

} // namespace

uint32_t VRandom::s_state = VRandom::DEFAULT_SEED;

void VRandom::Seed(unsigned seed)
{
    s_state = static_cast<uint32_t>(seed);
}

int VRandom::Rand()
{
    s_state = s_state * kMultiplier + kIncrement;
    return static_cast<int>((s_state >> 16) & 0x7fffu);
}

float VRandom::RandFloat()
{
    return static_cast<float>(Rand()) / static_cast<float>(MAX);
}
