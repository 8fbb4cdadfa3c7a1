/*
 * Runs one traffic light, from finding its lamp children to opening and closing the path points it
 * controls. Thinking waits for the parent zone, then sets the light up once. After that, while its
 * sector is active, it fetches its phase from the TrafficManager in each think and steps the lamps
 * first and the points second, because the pass flags depend on the lamp state just reached. What
 * sets car, walk and streetcar lights apart is held in one table that the lamp code reads. The
 * controlled points belong to the path network; the light merely points at them.
 */
#include "game/population/TrafficController.h"

#include "engine/base/VArchive.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VTypeManager.h"
#include "engine/core/VisComponentReferenceResolver.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VolumetricCone_cl.h"
#include "game/core/app/GameManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/TrafficManager.h"
#include "game/population/TrafficPhase.h"

#include <algorithm>
#include <cstdio>

// Both settings are stored as plain ints, so the names must stay in numeric order: the first list
// follows ControllerType, the second TrafficManager::PhaseIndex.
V_IMPLEMENT_TYPE(TrafficController, VisBaseEntity_cl)
V_BEGIN_VARTABLE(TrafficController)
V_VARIABLE_ENUM(m_eControllerType,
                "TRAFFIC_CONTROLLER_DEFAULT,TRAFFIC_CONTROLLER_WALK,TRAFFIC_CONTROLLER_STREETCAR",
                "TRAFFIC_CONTROLLER_DEFAULT", "The type of this traffic light.")
V_VARIABLE_ENUM(
    m_ePhaseType,
    "TRAFFIC_PHASE_A,TRAFFIC_PHASE_A1,TRAFFIC_PHASE_A2,TRAFFIC_PHASE_B,TRAFFIC_PHASE_B1,TRAFFIC_PHASE_B2",
    "TRAFFIC_PHASE_A", "The phase type of this traffic light")
V_END_VARTABLE(TrafficController)

namespace {

constexpr uint8_t kRecordVersion = 0;
// The object keys of the lamps, by lamp.
constexpr const char* kLampKeys[TrafficController::LAMP_COUNT] = {"red", "yellow", "green", "stop", "walk"};
// What car lights set their cones' intensity to.
constexpr float kCarLightConeIntensity = 2.0f;
// 200 m, as the world is measured in centimetres. Lights at this distance or beyond get no id
// text, though their lines are still drawn.
constexpr float kDebugTextRange = 20000.0f;
const VColorRef kPointLineColor(0, 255, 0, 255);
const VColorRef kTargetLineColor(255, 255, 0, 255);
const VColorRef kIDTextColor(255, 255, 255, 255);

// What a type of light has: its lamps, the lamp state while its phase is off and on, whether
// its lamps have cones, and whether it is a car light (yellow before its phase ends, brighter
// cones).
struct LampSet
{
    // Two-lamp types leave the last entry at zero, which equals LAMP_RED. Loops must therefore
    // stop at iLampCount, or a walk light would go looking for a red lamp.
    int lamps[3];
    int iLampCount;
    int iClosedState;
    int iOpenState;
    bool bCones;
    bool bCarLight;
};
using TC = TrafficController;
// By controller type; any other type is a car light.
constexpr LampSet kLampSets[] = {
    {{TC::LAMP_RED, TC::LAMP_YELLOW, TC::LAMP_GREEN}, 3, TC::LAMP_RED, TC::LAMP_GREEN, true, true},
    {{TC::LAMP_STOP, TC::LAMP_WALK}, 2, TC::LAMP_STOP, TC::LAMP_WALK, false, false},
    {{TC::LAMP_RED, TC::LAMP_GREEN}, 2, TC::LAMP_RED, TC::LAMP_GREEN, true, false},
};

// The type comes from saved data, so it is range-checked before it indexes the table: a type of 7,
// for instance, gets the car light's set at index 0.
const LampSet& LampSetOf(int iControllerType)
{
    const bool bKnown = iControllerType >= TC::TRAFFIC_CONTROLLER_DEFAULT &&
                        iControllerType <= TC::TRAFFIC_CONTROLLER_STREETCAR;
    return kLampSets[bKnown ? iControllerType : TC::TRAFFIC_CONTROLLER_DEFAULT];
}

// Looks at direct children alone and takes the first cone found; null when the lamp has none,
// which ShowLampState allows for.
VolumetricCone_cl* FirstCone(const VisObject3D_cl& lamp)
{
    for (VisObject3D_cl* pChild : lamp.GetChildren())
        if (pChild->IsOfType(&VolumetricCone_cl::s_Type))
            return static_cast<VolumetricCone_cl*>(pChild);
    return nullptr;
}

bool Controls(const PathPoint& point, uint64_t iLightID)
{
    return std::find(point.m_TrafficLights.begin(), point.m_TrafficLights.end(), iLightID) !=
           point.m_TrafficLights.end();
}

float SquaredDistance(const float a[3], const float b[3])
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

TrafficController::~TrafficController() = default;

void TrafficController::InitFunction()
{
    VisBaseEntity_cl::InitFunction();
    // This component holds the links to the path nodes. CountControlledNodes and the debug lines
    // walk them, whereas at run time the points are matched by id.
    m_spControlPathSource = new VisTriggerSourceComponent_cl(CONTROL_PATH_SOURCE);
    AddComponent(m_spControlPathSource.GetPtr());
    m_ControlledPoints.clear();
    SetThinkFunctionStatus(true);
}

// Takes the light out of its sector as well, since the sector would otherwise keep a pointer to
// it. The source component is removed before the smart pointer lets go of it, so it is still alive
// during the call.
void TrafficController::DeInitFunction()
{
    if (m_spControlPathSource) {
        RemoveComponent(m_spControlPathSource.GetPtr());
        m_spControlPathSource = nullptr;
    }
    m_ControlledPoints.clear();
    SectorManager::Instance().RemoveTrafficController(this);
    VisBaseEntity_cl::DeInitFunction();
}

// Debug lines are drawn ahead of the set-up and activity checks, so waiting and inactive lights
// show up too. GetPhase gives null while the manager has no phases, and the light then stays as it
// is.
void TrafficController::ThinkFunction()
{
    if (VisEditor::IsActive())
        return;
    const TrafficManager& traffic = TrafficManager::Instance();
    if (traffic.m_bDebug)
        DrawDebug();
    if (!m_bSetUp) {
        if (!IsZoneLoaded())
            return;
        SetupLights();
    }
    // Lights in inactive sectors keep their lamps and their points' flags as they are.
    if (!m_bActive)
        return;
    if (const TrafficPhase* pPhase = traffic.GetPhase(m_ePhaseType))
        Step(*pPhase, traffic.GetYellowTime());
}

// The order of the fields is the record's layout: version, type, phase, source reference. Loading
// goes through locals, so a failed archive leaves the type, the phase and the source unchanged,
// and a null reference keeps the present source.
void TrafficController::Serialize(VArchive& ar)
{
    VisBaseEntity_cl::Serialize(ar);
    uint8_t iVersion = kRecordVersion;
    int32_t iType = m_eControllerType;
    int32_t iPhase = m_ePhaseType;
    ar.Exchange(iVersion).Exchange(iType).Exchange(iPhase);
    if (ar.IsSaving()) {
        ar.WriteObjectReference(m_spControlPathSource.GetPtr());
        return;
    }
    VisTriggerSourceComponent_cl* pSource = ReadComponentReference<VisTriggerSourceComponent_cl>(ar);
    if (ar.IsFailed())
        return;
    m_eControllerType = iType;
    m_ePhaseType = iPhase;
    if (pSource)
        m_spControlPathSource = pSource;
}

// A light without a parent zone counts as not loaded, so ThinkFunction never sets it up.
bool TrafficController::IsZoneLoaded() const
{
    const VisZoneResource_cl* pZone = GetParentZone();
    return pZone && pZone->IsLoaded();
}

// Runs once, guarded by m_bSetUp; a second run would list the controlled points twice.
void TrafficController::SetupLights()
{
    if (m_bSetUp)
        return;
    FindLamps();
    // Needs the handles from FindLamps. It also replaces the initial LAMP_RED, which is neither
    // state of a walk light: with that value left in place, an active phase would find no matching
    // case in StepLamps and could not switch to walk.
    ShowLampState(LampSetOf(m_eControllerType).iClosedState);
    CollectControlledPoints();
    if (SectorManager& sectors = SectorManager::Instance(); sectors.IsBuilt()) {
        if (Sector* pSector = sectors.GetSectorAt(GetPosition()))
            pSector->AddTrafficController(this);
    }
    m_bSetUp = true;
}

// A child that is missing or is no entity costs a warning and leaves its handle empty; the
// remaining lamps are still found and work. Cones are looked up just for the types that have them.
void TrafficController::FindLamps()
{
    const LampSet& set = LampSetOf(m_eControllerType);
    for (int i = 0; i < set.iLampCount; ++i) {
        const int iLamp = set.lamps[i];
        VisObject3D_cl* pChild = GameManager::FindChildByObjectKey(kLampKeys[iLamp], this);
        if (!pChild || !pChild->IsOfType(&VisBaseEntity_cl::s_Type)) {
            const float* p = GetPosition();
            VMessageLog::Warning("Invalid TrafficController at position: %f, %f, %f", p[0], p[1], p[2]);
            continue;
        }
        m_Lamps[iLamp] = static_cast<VisBaseEntity_cl*>(pChild);
        if (!set.bCones)
            continue;
        m_Cones[iLamp] = FirstCone(*pChild);
        if (m_Cones[iLamp] && set.bCarLight)
            m_Cones[iLamp]->SetIntensity(kCarLightConeIntensity);
    }
}

// Goes through all lamps of the type, so exactly the one numbered iState is lit and the previous
// one goes dark. The state is recorded even if that lamp is missing, which keeps StepLamps and the
// pass flags working without it.
void TrafficController::ShowLampState(int iState)
{
    m_iLampState = iState;
    const LampSet& set = LampSetOf(m_eControllerType);
    for (int i = 0; i < set.iLampCount; ++i) {
        const int iLamp = set.lamps[i];
        const bool bShown = iLamp == iState;
        if (VisBaseEntity_cl* pLamp = m_Lamps[iLamp].Get())
            pLamp->SetVisibleBitmask(bShown ? 1u : 0u);
        if (m_Cones[iLamp])
            m_Cones[iLamp]->SetActive(bShown);
    }
}

void TrafficController::Step(const TrafficPhase& phase, float fYellowTime)
{
    StepLamps(phase, fYellowTime);
    // A car light lets nobody start on yellow; the others are open for their whole phase.
    SetPassFlags(phase.m_bActive && m_iLampState != LAMP_YELLOW);
}

// Moves at most one state per call. With 3 s of yellow and a 20 s phase, a car light turns green
// on the first step of the phase, yellow once 3 s or less remain, and red when the phase goes off.
// Yellow matches none of the active cases, so it holds until then. Lamps are touched just when the
// state changes.
void TrafficController::StepLamps(const TrafficPhase& phase, float fYellowTime)
{
    const LampSet& set = LampSetOf(m_eControllerType);
    if (!phase.m_bActive) {
        if (m_iLampState != set.iClosedState)
            ShowLampState(set.iClosedState);
    } else if (m_iLampState == set.iClosedState) {
        ShowLampState(set.iOpenState);
    } else if (set.bCarLight && m_iLampState == set.iOpenState && fYellowTime >= phase.m_fRemaining) {
        ShowLampState(LAMP_YELLOW);
    }
}

// Writes all four directions alike, as the light has a single state for the whole point.
void TrafficController::SetPassFlags(bool bOpen)
{
    for (PathPoint* pPoint : m_ControlledPoints) {
        pPoint->m_bPassGeneral = bOpen;
        pPoint->m_bPassLeft = bOpen;
        pPoint->m_bPassRight = bOpen;
        pPoint->m_bPassStraight = bOpen;
    }
}

// The link runs from point to light: a point lists the ids of its lights, so the whole network is
// searched. The pointers are kept for later steps, which makes them valid only as long as the
// network's points exist.
void TrafficController::CollectControlledPoints()
{
    const uint64_t iID = GetUniqueID();
    for (PathPoint* pPoint : PathManager::Instance().m_Points) {
        if (!Controls(*pPoint, iID))
            continue;
        m_ControlledPoints.push_back(pPoint);
        // Nothing may appear in the middle of a crossing: neither here nor just past the light.
        for (PathPoint* pNear : {pPoint, pPoint->m_pLeft, pPoint->m_pRight, pPoint->m_pStraight})
            if (pNear)
                pNear->m_bIsSpawnPoint = 0;
    }
}

void TrafficController::DrawDebug() const
{
    VisDebugDraw& draw = VisDebugDraw::Instance();
    const float* pFrom = GetPosition();
    for (const PathPoint* pPoint : m_ControlledPoints)
        draw.DrawLine(pFrom, pPoint->m_vPosition, kPointLineColor);
    if (m_spControlPathSource) {
        for (int i = 0; i < m_spControlPathSource->GetLinkCount(); ++i) {
            const VisTypedEngineObject_cl* pOwner = m_spControlPathSource->GetLink(i)->GetOwner();
            if (pOwner && pOwner->IsOfType(&VisObject3D_cl::s_Type))
                draw.DrawLine(pFrom, static_cast<const VisObject3D_cl*>(pOwner)->GetPosition(),
                              kTargetLineColor);
        }
    }
    const float* pCamera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    // Comparing squares spares the square root.
    if (SquaredDistance(pFrom, pCamera) >= kDebugTextRange * kDebugTextRange)
        return;
    const uint64_t iID = GetUniqueID();
    char szText[32];
    // Prints the 64-bit id as two hexadecimal halves without padding: 0x0000000100000002 reads
    // "ID: 1:2". The longest text takes 21 characters and the terminator, so 32 are enough.
    std::snprintf(szText, sizeof(szText), "ID: %x:%x", static_cast<unsigned>(iID >> 32),
                  static_cast<unsigned>(iID & 0xFFFFFFFFu));
    draw.DrawText(pFrom, szText, kIDTextColor);
}

// Finds the node type by name, so this file needs no header for it; if the type is not registered
// the result is 0. Links are counted, not distinct nodes, so two links to one node count as 2.
int TrafficController::CountControlledNodes() const
{
    if (!m_spControlPathSource)
        return 0;
    const VType* pNodeType = VTypeManager::Instance().FindType("PathNode");
    int iCount = 0;
    for (int i = 0; i < m_spControlPathSource->GetLinkCount(); ++i) {
        VisTypedEngineObject_cl* pOwner = m_spControlPathSource->GetLink(i)->GetOwner();
        if (pNodeType && pOwner && pOwner->IsOfType(pNodeType))
            ++iCount;
    }
    return iCount;
}
