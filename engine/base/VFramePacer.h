// Holds a frame loop to a rate when nothing else does, as a window whose buffer swap does not
// wait for the display: each frame ends no sooner than one period after the one before. A frame
// that ran late takes from the next one's wait, so the rate holds on average, but a long hold-up
// (a load, a stall) starts the count afresh instead of rushing the frames after it.
#pragma once

#include <cstdint>
#include <functional>

class VFramePacer
{
public:
    // Waits for that many nanoseconds; empty: the thread sleeps. Tests pass a fake that moves
    // their clock (VHighResCounter's source) on.
    using Sleep = std::function<void(int64_t iNanoseconds)>;

    explicit VFramePacer(Sleep sleep = {});

    // Frames per second; 0 or less: no cap, EndFrame returns at once.
    void SetRate(int iFramesPerSecond);
    int GetRate() const { return m_iRate; }

    // Called once a frame is presented: waits until its period is over.
    void EndFrame();

private:
    Sleep m_sleep;
    int m_iRate = 0;
    int64_t m_iPeriod = 0;   // in VHighResCounter counts
    int64_t m_iFrameEnd = 0; // when the current frame may end, in counts; 0 before the first
};
