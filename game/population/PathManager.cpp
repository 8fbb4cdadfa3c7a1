/*
 * Loads the path network along with a world and draws it for debugging. Engine events drive
 * everything: Init registers for them, and OnHandleCallback sends them either to the loading step
 * or to the drawing. m_bLoaded decides between the two on each finished scene update: while it is
 * false the step may run, afterwards the debug views are drawn if their flags are on. Leaving a
 * world or changing the editor mode while editing clears it, so the step is taken again. DeInit
 * must follow Init to deregister the same set of events.
 */
#include "game/population/PathManager.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/population/PathPoint.h"

#include <glm/glm.hpp>

PathManager& PathManager::Instance()
{
    // Built on the first call and shared by all later ones.
    static PathManager manager;
    return manager;
}

namespace {

const VEventSet kEvents{&VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnAfterSceneLoaded,
                        &VisEngineEvents::OnEditorModeChanged, &VisEngineEvents::OnWorldDeInit,
                        &VisEngineEvents::OnZoneLoaded};

constexpr float kLinkLift = 100.0f;
constexpr float kLinkWidth = 3.0f;
const VColorRef kRed(255, 0, 0);
const VColorRef kCyan(0, 255, 255);
const VColorRef kGreen(0, 255, 0);
const VColorRef kBlue(0, 0, 255);

bool IsLoadRequested()
{
    return (GameManager::Instance().m_iFlags & GameManager::FLAG_LOAD_REQUESTED) != 0;
}

bool IsEditingInEditor()
{
    return VisEditor::IsActive() && VisEditor::GetMode() != VisEditor::MODE_PLAYING_IN_GAME;
}

bool WorldUsesPathSystem()
{
    return GameManager::Instance().m_World.usePathSystem;
}

// The distance is measured in all three axes, so height above the network counts too; a point
// exactly at DRAW_DISTANCE is still drawn.
bool IsNearCamera(const PathPoint& point)
{
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    const glm::vec3 offset(point.m_vPosition[0] - camera[0], point.m_vPosition[1] - camera[1],
                           point.m_vPosition[2] - camera[2]);
    return glm::length(offset) <= PathManager::DRAW_DISTANCE;
}

// The first matching flag wins, so a spawn point that is also a bus stop reads only "spawnpoint".
// The stop's numbers appear only once a stop is attached to the point.
std::string RoleText(const PathPoint& point)
{
    if (point.m_bIsSpawnPoint)
        return "spawnpoint";
    if (point.m_bIsBusStopPoint) {
        if (!point.m_pBusStop)
            return "bus stop";
        return VStringUtil::Format("bus stop\nID: %d\nType: %d", point.m_pBusStop->m_iWaypointID,
                                   point.m_pBusStop->m_iStopType);
    }
    if (point.m_bIsBusAccessPoint)
        return "bus access";
    if (point.m_bIsBusExitPoint)
        return "bus exit";
    return "no spawnpoint";
}

const char* CriticalText(const PathPoint& point)
{
    if (!point.m_bCriticalPoint)
        return "";
    return point.m_pCriticalHolder ? "critical point blocked" : "critical point";
}

std::string PointText(const PathPoint& point)
{
    // A point that is not critical leaves the fourth line empty, so a board count, when there is
    // one, comes after a blank line.
    std::string text = VStringUtil::Format("%s\n%s\n%s\n%s", point.m_iOccupancy > 0 ? "occupied" : "#",
                                           point.m_bPassGeneral ? "valid" : "invalid",
                                           RoleText(point).c_str(), CriticalText(point));
    if (point.m_bIsBusAccessPoint)
        text += VStringUtil::Format("\nBoardCount: %d", static_cast<int>(point.m_Queue.size()));
    return text;
}

void DrawLink(const PathPoint& point, const PathPoint* pSuccessor, bool bOpen)
{
    if (!pSuccessor)
        return;
    // Only the far end is raised, so the line climbs from the point to its successor. This shows
    // the direction and keeps the links A to B and B to A from lying on each other.
    const float to[3] = {pSuccessor->m_vPosition[0], pSuccessor->m_vPosition[1],
                         pSuccessor->m_vPosition[2] + kLinkLift};
    // Closed is tested first: a closed link is blue even where pedestrians may walk, and only an
    // open one is cyan for them or green otherwise.
    const VColorRef colour = !bOpen ? kBlue : point.m_bCanBeUsedByPedestrians ? kCyan : kGreen;
    VisDebugDraw::Instance().DrawLine(point.m_vPosition, to, colour, kLinkWidth);
}

} // namespace

void PathManager::Init()
{
    kEvents.Register(this);
    m_bLoaded = false;
    m_bDebugDrawNetwork = false;
    m_bDebugDrawIds = false;
    ClearPairLists();
}

void PathManager::DeInit()
{
    kEvents.Deregister(this);
    m_bLoaded = false;
    ClearPairLists();
    ClearPoints(m_Points);
}

void PathManager::ClearPairLists()
{
    m_PairOutNodes.clear();
    m_PairInNodes.clear();
}

void PathManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    const VCallback* pEvent = pData->m_pSender;
    // While the level is being edited nothing is loaded or drawn. A mode change seen here resets
    // m_bLoaded, so the first scene update after play begins can take the loading step.
    if (IsEditingInEditor()) {
        if (pEvent == &VisEngineEvents::OnEditorModeChanged)
            m_bLoaded = false;
        return;
    }
    if (pEvent == &VisEngineEvents::OnUpdateSceneFinished) {
        // While a world load is under way its scene-loaded event reads the network, into the
        // grid built for that world; reading here too would read it a second time.
        if (!m_bLoaded && !IsLoadRequested())
            RunLoadingStep();
        else if (m_bLoaded)
            DrawDebug();
    } else if (pEvent == &VisEngineEvents::OnAfterSceneLoaded) {
        // Runs whatever m_bLoaded says, since a new scene needs its own network.
        RunLoadingStep();
    } else if (pEvent == &VisEngineEvents::OnWorldDeInit) {
        m_bLoaded = false;
        ClearPairLists();
    }
}

void PathManager::RunLoadingStep()
{
    // The network is read only under a requested load and for a world that uses it. When called
    // from the scene update the request is absent, so that call reads nothing and just sets the
    // flag.
    if (IsLoadRequested() && WorldUsesPathSystem())
        LoadPathSystem();
    // Set even when nothing was read; otherwise the step would be repeated on every scene update
    // and the debug views would never be reached.
    m_bLoaded = true;
}

void PathManager::DrawDebug() const
{
    if (m_bDebugDrawNetwork)
        DrawPoints();
    if (m_bDebugDrawIds)
        DrawNodeIDs();
}

void PathManager::DrawPoints() const
{
    for (const PathPoint* pPoint : m_Points) {
        if (!IsNearCamera(*pPoint))
            continue;
        // A bus stop point with no stop attached stays red, which makes it easy to spot among the
        // cyan ones.
        const VColorRef colour = pPoint->m_bIsBusStopPoint && pPoint->m_pBusStop ? kCyan : kRed;
        VisDebugDraw::Instance().DrawText(pPoint->m_vPosition, PointText(*pPoint).c_str(), colour);
        DrawLink(*pPoint, pPoint->m_pLeft, pPoint->m_bPassLeft);
        DrawLink(*pPoint, pPoint->m_pRight, pPoint->m_bPassRight);
        DrawLink(*pPoint, pPoint->m_pStraight, pPoint->m_bPassStraight);
    }
}

void PathManager::DrawNodeIDs() const
{
    for (const PathPoint* pPoint : m_Points) {
        if (!IsNearCamera(*pPoint))
            continue;
        // The 64-bit ID is shown as its high and low halves in hexadecimal without leading zeros:
        // 0x0000000200000010 reads "2:10".
        const std::string text =
            VStringUtil::Format("ID: %x:%x", static_cast<unsigned>(pPoint->m_iNodeID >> 32),
                                static_cast<unsigned>(pPoint->m_iNodeID & 0xFFFFFFFFu));
        VisDebugDraw::Instance().DrawText(pPoint->m_vPosition, text.c_str(), kCyan);
    }
}
