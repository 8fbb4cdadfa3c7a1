#include "engine/base/VTimer.h"

#include "engine/base/VHighResCounter.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and negative settings both mean "off", so a bad value never stalls or reverses time.
float NonNegative(float value)
{
    return (std::isfinite(value) && value > 0.0f) ? value : 0.0f;
}

// Seconds from one counter reading to a later one; a clock that steps back counts as no time.
double SecondsBetween(int64_t from, int64_t to)
{
    const double seconds =
        static_cast<double>(to - from) / static_cast<double>(VHighResCounter::GetFrequency());
    return std::max(0.0, seconds);
}

} // namespace

VTimer::VTimer()
{
    Reset();
}

VTimer& VTimer::Instance()
{
    static VTimer timer;
    return timer;
}

void VTimer::Reset()
{
    m_fixedStep = DEFAULT_FIXED_STEP;
    m_maxTimeDifference = 0.0f;
    m_timeDifference = 0.0f;
    m_freezeNext = false;
    m_frozen = false;
    m_time = 0.0;
    m_tickBase = 0.0;
    m_tickMark = VHighResCounter::GetCounter();
    m_lastCounter = m_tickMark;
    m_frameCount = 0;
}

void VTimer::SetFixedStep(float seconds)
{
    const float step = NonNegative(seconds);
    const bool wasRealTime = IsRealTime();
    if (wasRealTime && step > 0.0f)
        m_tickBase = GetTickCount();
    m_fixedStep = step;
    if (!wasRealTime && IsRealTime()) {
        // Real time starts now; the frames spent in fixed mode are not counted twice.
        m_tickMark = VHighResCounter::GetCounter();
        m_lastCounter = m_tickMark;
    }
}

void VTimer::SetMaxTimeDifference(float seconds)
{
    m_maxTimeDifference = NonNegative(seconds);
}

void VTimer::Update()
{
    m_frozen = m_freezeNext;
    m_freezeNext = false;

    float elapsed = m_fixedStep;
    if (IsRealTime())
        elapsed = ConsumeRealElapsed();
    else
        m_tickBase += m_fixedStep;

    m_timeDifference = ApplyFreezeAndCap(elapsed);
    m_time += m_timeDifference;
    ++m_frameCount;
}

double VTimer::GetTickCount() const
{
    if (!IsRealTime())
        return m_tickBase;
    return m_tickBase + SecondsBetween(m_tickMark, VHighResCounter::GetCounter());
}

float VTimer::ConsumeRealElapsed()
{
    const int64_t now = VHighResCounter::GetCounter();
    const double elapsed = SecondsBetween(m_lastCounter, now);
    m_lastCounter = now;
    return static_cast<float>(elapsed);
}

float VTimer::ApplyFreezeAndCap(float elapsed) const
{
    if (m_frozen)
        return 0.0f;
    if (m_maxTimeDifference > 0.0f)
        return std::min(elapsed, m_maxTimeDifference);
    return elapsed;
}
