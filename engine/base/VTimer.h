// The engine's frame timer: one time difference per engine frame, an optional cap, and the
// freeze that a paused game requests every frame. The headless engine runs it on a fixed step;
// the windowed engine switches to real time from the high-resolution counter.
#pragma once

#include <cstdint>

class VTimer
{
public:
    static constexpr float DEFAULT_FIXED_STEP = 1.0f / 60.0f;

    VTimer();

    static VTimer& Instance();

    // Time 0, frame 0, no cap, fixed step 1/60, nothing frozen.
    void Reset();

    // Every Update advances by exactly this many seconds; 0 (or a negative value) means real time.
    void SetFixedStep(float seconds);
    float GetFixedStep() const { return m_fixedStep; }

    // Once per engine frame.
    void Update();

    // This frame's time in seconds, capped when a maximum is set; 0 for a frozen frame.
    float GetTimeDifference() const { return m_timeDifference; }

    // 0 (or a negative value) removes the cap.
    void SetMaxTimeDifference(float seconds);
    float GetMaxTimeDifference() const { return m_maxTimeDifference; }

    // Freezes the next Update only, so a paused game calls it every frame and time resumes by
    // itself one frame after it stops.
    void Freeze() { m_freezeNext = true; }
    bool IsFrozen() const { return m_frozen; }

    // Game time: the sum of the time differences.
    double GetTime() const { return m_time; }
    // Seconds since Reset that run on while frozen: the real clock in real-time mode, the sum
    // of fixed steps in fixed mode.
    double GetTickCount() const;
    unsigned GetFrameCount() const { return m_frameCount; }

private:
    bool IsRealTime() const { return m_fixedStep <= 0.0f; }
    float ConsumeRealElapsed();
    float ApplyFreezeAndCap(float elapsed) const;

    float m_fixedStep = DEFAULT_FIXED_STEP;
    float m_maxTimeDifference = 0.0f;
    float m_timeDifference = 0.0f;
    bool m_freezeNext = false;
    bool m_frozen = false;
    double m_time = 0.0;
    double m_tickBase = 0.0;   // tick seconds up to m_tickMark (real time) or all steps (fixed)
    int64_t m_tickMark = 0;    // counter when real time last started counting ticks
    int64_t m_lastCounter = 0; // counter at the previous real-time Update
    unsigned m_frameCount = 0;
};
