// The engine's high-resolution clock: a monotonic nanosecond counter for the frame timer, the
// streaming deadline and the paused-mode timer. Tests replace the source to drive time by hand.
#pragma once

#include <cstdint>
#include <functional>

class VHighResCounter
{
public:
    // Counts per second of GetCounter().
    static int64_t GetFrequency();
    static int64_t GetCounter();
    // The counter in seconds: for spans that the frame timer cannot see, such as a blocking load.
    static double GetSeconds();

    // Replaces the clock with counter (nanoseconds); an empty function restores the real clock.
    static void SetSource(std::function<int64_t()> counter);
};
