// One phase of the traffic manager's clock. The two group phases, A and B, each own their two
// sub-phases; the sub-phases own nothing. Lights and radar traps read the active flag.
#pragma once

#include <memory>

class TrafficPhase
{
public:
    explicit TrafficPhase(float fDuration) : m_fDuration(fDuration), m_fRemaining(fDuration) {}

    // Stopped phases wait with their whole duration for the next run.
    void Stop()
    {
        m_bActive = false;
        m_fRemaining = m_fDuration;
    }

    float m_fDuration;  // seconds
    float m_fRemaining; // seconds, counted down while the phase runs
    bool m_bActive = false;
    std::unique_ptr<TrafficPhase> m_pFirst;  // groups only
    std::unique_ptr<TrafficPhase> m_pSecond; // groups only
};
