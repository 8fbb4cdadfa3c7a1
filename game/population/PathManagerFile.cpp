// The path manager's side of the network file: converting the editor's nodes, writing and
// reading "PathSystem.pth", and freeing the points.
#include "engine/base/VArchive.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/Vision.h"
#include "engine/core/VisEntityManager.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "game/core/WorldBounds.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/gameplay/ComponentManager.h"
#include "game/population/PathManager.h"
#include "game/population/PathNode.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/TrafficController.h"

#include <algorithm>

namespace {

// The order of this list matters to SavePathSystem, which uses a node's index in it as the node's
// ID in the file. Entities of other types are skipped, so the IDs run from 0 without gaps.
std::vector<PathNode*> AllPathNodes()
{
    std::vector<PathNode*> nodes;
    for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
        if (pEntity->IsOfType(&PathNode::s_Type))
            nodes.push_back(static_cast<PathNode*>(pEntity));
    return nodes;
}

// A node reaches AddPairNode more than once, from InitFunction and again when its scene record has
// been read. The search before the insert keeps it in a pair list a single time.
template <class T> void AddOnce(std::vector<T*>& list, T* pItem)
{
    if (std::find(list.begin(), list.end(), pItem) == list.end())
        list.push_back(pItem);
}

// The link runs through trigger components: the light's control path source is linked to targets,
// and the light controls the node when one of those targets is owned by it. A light without a
// source or without controlled nodes matches nothing.
bool Controls(const TrafficController& light, const PathNode& node)
{
    const VisTriggerSourceComponent_cl* pSource = light.GetControlPathSource();
    if (!pSource || light.CountControlledNodes() == 0)
        return false;
    for (int i = 0; i < pSource->GetLinkCount(); ++i)
        if (pSource->GetLink(i)->GetOwner() == &node)
            return true;
    return false;
}

// The records of a file, all or none: null entries never remain.
bool ReadPoints(VArchive& ar, std::vector<PathPoint*>& points)
{
    int32_t version = 0;
    // The archive has to know its version before IsValidArchive can judge it, so the version is
    // read and handed over ahead of everything else.
    ar >> version;
    ar.SetLoadingVersion(version);
    if (ar.IsFailed())
        return false;
    if (!Vision::IsValidArchive(ar)) {
        VMessageLog::Warning("Incompatible archive version!");
        return false;
    }
    int32_t count = 0;
    ar >> count;
    // The count comes from the file, so it is checked against the bytes left before reserve uses
    // it. With a shortest record of 97 bytes, a count of 1000 needs at least 97000 bytes.
    if (!ar.CanHold(count, PathPoint::GetShortestRecordBytes()))
        return false;
    points.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && !ar.IsFailed(); ++i) {
        // The point enters the list before it is read, so a record that breaks off halfway is
        // still owned by the list and LoadPathSystem can free it.
        points.push_back(new PathPoint);
        points.back()->Exchange(ar);
    }
    return !ar.IsFailed();
}

// No city street is signed faster, and no bus waits at a point longer.
constexpr float MOST_SPEED_LIMIT = 200.0f;    // km/h
constexpr float MOST_STOP_DURATION = 3600.0f; // s

// A point that lies outside the city is left out of the network: a default place would send
// agents to the origin. Returns how many points held a value out of range.
int KeepPointsInRange(std::vector<PathPoint*>& points)
{
    int iRefused = 0;
    // The predicate deletes the point it refuses, which works because erase_if asks once per
    // element and drops the pointer afterwards. The stop records have not been entered in the
    // component manager's list yet, so a plain delete is enough here.
    std::erase_if(points, [&iRefused](PathPoint* pPoint) {
        if (!WorldBounds::IsPlace(pPoint->m_vPosition)) {
            ++iRefused;
            delete pPoint;
            return true;
        }
        // Out of range, a value takes the node's default.
        const bool bSpeed = WorldBounds::KeepWithin(pPoint->m_fSpeedLimit, 0.0f, MOST_SPEED_LIMIT,
                                                    PathNode::DEFAULT_SPEED_LIMIT);
        const bool bStop = WorldBounds::KeepWithin(pPoint->m_fStopDuration, 0.0f, MOST_STOP_DURATION,
                                                   PathNode::DEFAULT_STOP_DURATION);
        // A point counts once even when both values were replaced: a limit of 250 km/h and a stop
        // of 5000 s become 50 and 10 and add 1.
        iRefused += (bSpeed || bStop) ? 1 : 0;
        return false;
    });
    return iRefused;
}

} // namespace

// Connects the pairs, numbers the nodes, converts them to temporary points and writes those. The
// pairs come first because the conversion reads the straight successors they set. If writing
// fails, iSaved stays 0 while the other three counts keep their values.
void PathManager::SavePathSystem(int& iConnected, int& iSaved, int& iStopPoints, int& iValidStops)
{
    iConnected = iSaved = iStopPoints = iValidStops = 0;
    iConnected = ConnectStraightPairs();
    const std::vector<PathNode*> nodes = AllPathNodes();
    // All nodes get their IDs before any is converted, since InitFromNode stores the IDs of a
    // node's successors, which may come later in the list.
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->SetNodeID(static_cast<int>(i));

    std::vector<PathPoint*> points;
    for (const PathNode* pNode : nodes) {
        auto* pPoint = new PathPoint;
        pPoint->InitFromNode(*pNode);
        points.push_back(pPoint);
        // This is the flag after InitFromNode has applied its rules, so a stop that it turned into
        // a bus exit is not counted. A stop is valid when it has a stop record whose waypoint ID
        // is not -1.
        if (pPoint->m_bIsBusStopPoint) {
            ++iStopPoints;
            if (pPoint->m_pBusStop && pPoint->m_pBusStop->m_iWaypointID != -1)
                ++iValidStops;
        }
    }

    VArchive ar;
    ar.OpenForSaving(PATH_SYSTEM_FILE);
    // The header is the archive version followed by a 32-bit count, in the order ReadPoints
    // expects them.
    ar << Vision::GetArchiveVersion() << static_cast<int32_t>(points.size());
    for (PathPoint* pPoint : points)
        pPoint->Exchange(ar);
    const bool bWritten = ar.Close();
    const int iCount = static_cast<int>(points.size());
    // The points served only for writing, so they are freed whether or not the file was closed
    // successfully. Their number is taken beforehand because this empties the list.
    ClearPoints(points);
    if (!bWritten) {
        VMessageLog::Warning("Couldn't create file! %s", PATH_SYSTEM_FILE);
        return;
    }
    iSaved = iCount;
}

// Reads into a local list first and touches m_Points only after the whole file has been accepted,
// which is what leaves the old network in place on failure.
bool PathManager::LoadPathSystem()
{
    VArchive ar;
    if (!ar.OpenForLoading(PATH_SYSTEM_FILE)) {
        VMessageLog::Warning("Couldn't open file! %s", PATH_SYSTEM_FILE);
        return false;
    }
    std::vector<PathPoint*> points;
    const bool bRead = ReadPoints(ar, points);
    ar.Close();
    if (!bRead) {
        if (!ar.IsFailed())
            return false; // refused version, already reported
        VMessageLog::Warning("Couldn't read file! %s", PATH_SYSTEM_FILE);
        ClearPoints(points);
        return false;
    }

    if (const int iRefused = KeepPointsInRange(points))
        VMessageLog::Warning("%s: %d of its points hold values no city has: a point outside the city is left "
                             "out, a speed limit or stop duration out of range takes %.0f km/h or %.0f s",
                             PATH_SYSTEM_FILE, iRefused, double(PathNode::DEFAULT_SPEED_LIMIT),
                             double(PathNode::DEFAULT_STOP_DURATION));
    // A new network replaces the old one whole; old points are never resolved again.
    ClearPoints(m_Points);
    m_Points = std::move(points);
    PathPoint::IDMap byID;
    for (PathPoint* pPoint : m_Points) {
        // emplace keeps the first point when two share an ID, so links to that ID lead to the
        // earlier record.
        byID.emplace(pPoint->m_iID, pPoint);
        if (pPoint->m_pBusStop)
            ComponentManager::Instance().m_BusStops.push_back(pPoint->m_pBusStop);
    }
    // This needs its own pass: a point may link to one further down the list, so the map must be
    // complete first. A link to a point that was left out finds no entry and becomes null.
    for (PathPoint* pPoint : m_Points)
        pPoint->ResolveLinks(byID);
    return true;
}

void PathManager::ClearPoints(std::vector<PathPoint*>& points)
{
    // The list is recognised by its address. Sectors hold pointers to the manager's own points, so
    // they are emptied before the points are deleted; a temporary list was never placed in them.
    if (&points == &Instance().m_Points)
        SectorManager::Instance().RemoveAllPoints();
    std::vector<BusStopProperty*>& stops = ComponentManager::Instance().m_BusStops;
    for (PathPoint* pPoint : points) {
        // The stop record dies with its point, so its pointer has to leave the manager's list
        // before the delete.
        if (pPoint->m_pBusStop)
            std::erase(stops, pPoint->m_pBusStop);
        delete pPoint;
    }
    points.clear();
}

// Joins an outgoing node to the first incoming node with the same pair ID: a node with out 7 gets
// the node with in 7 as its straight successor, replacing one found through a trigger. The return
// value counts the matches found.
int PathManager::ConnectStraightPairs()
{
    int iConnected = 0;
    for (PathNode* pOut : m_PairOutNodes) {
        auto it = std::find_if(m_PairInNodes.begin(), m_PairInNodes.end(), [pOut](const PathNode* pIn) {
            return pIn->m_iStraightConnectionIn == pOut->m_iStraightConnectionOut;
        });
        if (it == m_PairInNodes.end())
            continue;
        ++iConnected;
        // A node that is itself the end of a pair still starts its own: chains connect in any
        // list order, and several nodes may lead into one.
        if (!pOut->GetSource(PathNode::STRAIGHT_SOURCE))
            continue;
        pOut->SetStraight(*it);
        // When several nodes lead into this one, the back link stays with the first of them.
        if (!(*it)->GetPairBackLink())
            (*it)->SetPairBackLink(pOut);
    }
    ClearPairLists();
    return iConnected;
}

// Goes through the lights of all sectors for a single node and appends the matches. The list is
// not emptied first, so the result also reflects entries the caller had already put there.
bool PathManager::CollectTrafficControllers(const PathNode& node, std::vector<TrafficController*>& lights)
{
    const SectorManager& sectors = SectorManager::Instance();
    for (int i = 0; i < sectors.GetSectorCount(); ++i)
        for (TrafficController* pLight : sectors.GetSector(i)->GetTrafficControllers())
            if (Controls(*pLight, node))
                lights.push_back(pLight);
    return !lights.empty();
}

// An ID of 0 means no pair. A node in the middle of a chain has both IDs and goes into both lists.
void PathManager::AddPairNode(PathNode* pNode)
{
    if (pNode->m_iStraightConnectionOut != 0)
        AddOnce(m_PairOutNodes, pNode);
    if (pNode->m_iStraightConnectionIn != 0)
        AddOnce(m_PairInNodes, pNode);
}

// The lists hold plain pointers, so DeInitFunction calls this before a node can go away.
void PathManager::ForgetPairNode(PathNode* pNode)
{
    std::erase(m_PairOutNodes, pNode);
    std::erase(m_PairInNodes, pNode);
}
