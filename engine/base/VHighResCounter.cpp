/*
 * Reads the system's monotonic clock in nanoseconds unless a replacement function has been set,
 * which then feeds GetCounter and GetSeconds alike.
 */
#include "engine/base/VHighResCounter.h"

#include <ctime>
#include <utility>

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

// A local static is built on first use, so the clock also works during other files' static
// initialisation. Nothing locks it.
std::function<int64_t()>& Source()
{
    static std::function<int64_t()> source;
    return source;
}

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

} // namespace

int64_t VHighResCounter::GetFrequency()
{
    return kNanosecondsPerSecond;
}

int64_t VHighResCounter::GetCounter()
{
    const std::function<int64_t()>& source = Source();
    return source ? source() : MonotonicNanoseconds();
}

double VHighResCounter::GetSeconds()
{
    return static_cast<double>(GetCounter()) / static_cast<double>(GetFrequency());
}

void VHighResCounter::SetSource(std::function<int64_t()> counter)
{
    Source() = std::move(counter);
}
