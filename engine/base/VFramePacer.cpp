/*
 * Tracks the planned end of the current frame in clock counts and sleeps off whatever is left of
 * it when EndFrame is called.
 */
#include "engine/base/VFramePacer.h"

#include "engine/base/VHighResCounter.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

void SleepThread(int64_t iNanoseconds)
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(iNanoseconds));
}

} // namespace

VFramePacer::VFramePacer(Sleep sleep) : m_sleep(sleep ? std::move(sleep) : Sleep(&SleepThread)) {}

void VFramePacer::SetRate(int iFramesPerSecond)
{
    m_iRate = iFramesPerSecond > 0 ? iFramesPerSecond : 0;
    m_iPeriod = m_iRate > 0 ? VHighResCounter::GetFrequency() / m_iRate : 0;
    m_iFrameEnd = 0;
}

void VFramePacer::EndFrame()
{
    if (m_iPeriod <= 0)
        return;
    const int64_t now = VHighResCounter::GetCounter();
    if (m_iFrameEnd == 0 || now - m_iFrameEnd >= m_iPeriod) {
        // The first frame, or one held up for longer than a whole frame: the count starts here.
        m_iFrameEnd = now + m_iPeriod;
        return;
    }
    if (now < m_iFrameEnd) {
        const int64_t counts = m_iFrameEnd - now;
        // At 1 frame per second a full wait is 1000000000 counts, and the product, 10^18, still
        // fits in 64 bits.
        m_sleep(counts * 1000000000 / VHighResCounter::GetFrequency());
    }
    // Stepping from the planned end, not from now, carries lateness over: with period 10 and end
    // 100, arriving at 104 sets the next end to 110.
    m_iFrameEnd += m_iPeriod;
}
