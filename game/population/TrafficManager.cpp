/*
 * Loads the traffic light timing when a scene has loaded, advances it after each scene update and
 * drops it when the world goes. Two groups alternate: one counts down while the other waits with
 * its full duration, and the end of one switches on the other. Within the running group the first
 * sub-phase hands over to the second. Lights fetch their phase by index whenever they step, so
 * phases can be replaced between scenes.
 */
#include "game/population/TrafficManager.h"

#include "engine/base/VTimer.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/StringTable.h"

#include <tinyxml.h>

namespace {

constexpr const char* TRAFFIC_CONFIG = "Config\\Traffic.xml";

// The keys of one group in Traffic.xml.
struct GroupKeys
{
    const char* szInitiallyActive;
    const char* szDuration;
    const char* szFirstDuration;
    const char* szSecondDuration;
};
constexpr GroupKeys kGroupA = {"phaseAInitialActivated", "phaseTimeA", "phaseTimeA1", "phaseTimeA2"};
constexpr GroupKeys kGroupB = {"phaseBInitialActivated", "phaseTimeB", "phaseTimeB1", "phaseTimeB2"};

// The developer panel's labels, by phase index.
constexpr const char* kPhaseLabels[TrafficManager::PHASE_COUNT] = {"Phase A", "Phase A1", "Phase A2",
                                                                   "Phase B", "Phase B1", "Phase B2"};

// The first sub-phase starts together with its group, while the second waits for the first to run
// out. A duration missing from the file is 0, so such a group hands over on its first advance.
std::unique_ptr<TrafficPhase> MakeGroup(const TiXmlDocument& doc, const GroupKeys& keys)
{
    auto pGroup = std::make_unique<TrafficPhase>(StringTable::GetFloat(doc, keys.szDuration));
    pGroup->m_pFirst = std::make_unique<TrafficPhase>(StringTable::GetFloat(doc, keys.szFirstDuration));
    pGroup->m_pSecond = std::make_unique<TrafficPhase>(StringTable::GetFloat(doc, keys.szSecondDuration));
    const bool bActive = StringTable::GetBool(doc, keys.szInitiallyActive);
    pGroup->m_bActive = bActive;
    pGroup->m_pFirst->m_bActive = bActive;
    return pGroup;
}

// A group hands over when its own time is used up; its sub-phases never lengthen it.
void Advance(TrafficPhase& running, TrafficPhase& other, float fTimeStep)
{
    // The group's end is tested first and cuts off a sub-phase still running. Time overshot is
    // dropped, as Stop restores the full duration.
    running.m_fRemaining -= fTimeStep;
    if (running.m_fRemaining <= 0.0f) {
        running.Stop();
        running.m_pFirst->Stop();
        running.m_pSecond->Stop();
        other.m_bActive = true;
        other.m_pFirst->m_bActive = true;
        return;
    }
    // With a group of 30 s and sub-phases of 10 s each, the first is on from 0 to 10 and the
    // second from 10 to 20. From 20 to 30 neither is on: the second is counted again but stays
    // off, and the group's end resets it.
    const bool bFirst = running.m_pFirst->m_bActive;
    TrafficPhase& sub = bFirst ? *running.m_pFirst : *running.m_pSecond;
    sub.m_fRemaining -= fTimeStep;
    if (sub.m_fRemaining > 0.0f)
        return;
    sub.Stop();
    if (bFirst)
        running.m_pSecond->m_bActive = true;
}

} // namespace

const VEventSet& TrafficManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void TrafficManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    const VCallback* pEvent = pData ? pData->m_pSender : nullptr;
    if (pEvent == &VisEngineEvents::OnAfterSceneLoaded) {
        LoadConfig();
    } else if (pEvent == &VisEngineEvents::OnUpdateSceneFinished) {
        if (!m_bLoaded)
            return;
        AdvancePhases(VTimer::Instance().GetTimeDifference());
        if (m_bDebug)
            DrawDebug();
    } else if (pEvent == &VisEngineEvents::OnWorldDeInit) {
        FreePhases();
    }
}

void TrafficManager::LoadConfig()
{
    TiXmlDocument doc;
    StringTable::Load(TRAFFIC_CONFIG, doc);
    m_pGroupA = MakeGroup(doc, kGroupA);
    m_pGroupB = MakeGroup(doc, kGroupB);
    m_fYellowTime = StringTable::GetFloat(doc, "globalYellowTime");
    m_bLoaded = true;
}

void TrafficManager::AdvancePhases(float fTimeStep)
{
    if (!m_pGroupA || !m_pGroupB)
        return;
    // Group A takes precedence. If the configuration starts neither group, B is counted down while
    // off and then switches A on.
    if (m_pGroupA->m_bActive)
        Advance(*m_pGroupA, *m_pGroupB, fTimeStep);
    else
        Advance(*m_pGroupB, *m_pGroupA, fTimeStep);
}

void TrafficManager::FreePhases()
{
    m_pGroupA.reset();
    m_pGroupB.reset();
    m_bLoaded = false;
}

// Index 4 is not below PHASE_B, so it picks group B, and 4 % 3 = 1 picks its first sub-phase. The
// pointer is borrowed and dies with LoadConfig or FreePhases, so fetch it anew for each use.
TrafficPhase* TrafficManager::GetPhase(int iIndex) const
{
    if (iIndex < PHASE_A || iIndex >= PHASE_COUNT)
        return nullptr;
    TrafficPhase* pGroup = iIndex < PHASE_B ? m_pGroupA.get() : m_pGroupB.get();
    if (!pGroup)
        return nullptr;
    switch (iIndex % 3) {
    case 1:
        return pGroup->m_pFirst.get();
    case 2:
        return pGroup->m_pSecond.get();
    default:
        return pGroup;
    }
}

bool TrafficManager::IsPhaseActive(int iIndex) const
{
    const TrafficPhase* pPhase = GetPhase(iIndex);
    return pPhase && pPhase->m_bActive;
}

void TrafficManager::DrawDebug()
{
    m_DebugLines.clear();
    for (int i = PHASE_A; i < PHASE_COUNT; ++i)
        m_DebugLines.push_back({kPhaseLabels[i], IsPhaseActive(i)});
}
