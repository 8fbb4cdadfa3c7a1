// The one phase clock of the city's traffic lights: groups A and B take turns, each running its
// first and then its second sub-phase, on the durations of Config\Traffic.xml. The lights follow
// a phase each (TrafficController); the radar traps ask whether a phase is on. The clock runs
// in every frame, also while the game is paused. It has no de-initialisation of its own: the
// plug-in deregisters it from its events.
#pragma once

#include "game/core/Manager.h"
#include "game/population/TrafficPhase.h"

#include <memory>
#include <string>
#include <vector>

class VEventSet;

class TrafficManager : public Manager<TrafficManager>
{
public:
    // The phase indices the lights and radar traps name.
    enum PhaseIndex
    {
        PHASE_A = 0,
        PHASE_A1 = 1,
        PHASE_A2 = 2,
        PHASE_B = 3,
        PHASE_B1 = 4,
        PHASE_B2 = 5,
        PHASE_COUNT = 6
    };

    // A line of the developer panel: its label and the value it shows.
    struct DebugLine
    {
        const char* szLabel;
        bool bValue;
    };

    static const VEventSet& GetEvents();

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // Makes both groups from Config\Traffic.xml (a missing key counts as 0 or false).
    void LoadConfig();
    void AdvancePhases(float fTimeStep);
    // Deletes both groups with their sub-phases.
    void FreePhases();
    // Null for an index outside 0..5 and while no phases exist.
    TrafficPhase* GetPhase(int iIndex) const;
    bool IsPhaseActive(int iIndex) const;
    // Collects this frame's developer-panel lines; the panel shows them once it exists.
    void DrawDebug();
    const std::vector<DebugLine>& GetDebugLines() const { return m_DebugLines; }

    float GetYellowTime() const { return m_fYellowTime; }
    bool IsLoaded() const { return m_bLoaded; }

    bool m_bDebug = false; // the developer console flips it

private:
    std::unique_ptr<TrafficPhase> m_pGroupA;
    std::unique_ptr<TrafficPhase> m_pGroupB;
    float m_fYellowTime = 0.0f; // seconds of yellow before a car light's phase ends
    bool m_bLoaded = false;
    std::vector<DebugLine> m_DebugLines;
};
