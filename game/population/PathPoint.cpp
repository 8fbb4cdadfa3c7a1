/*
 * Converts an editor node into a point of the network, moves points to and from the network file
 * and links them up once loaded. When saving, InitFromNode copies the node and notes its
 * successors by ID, and Exchange writes the result. When loading, Exchange fills the same fields,
 * and ResolveLinks then turns the IDs into pointers and places the point in its sector, which
 * requires that all points have been read. An ID of -1 stands for no successor throughout.
 */
#include "game/population/PathPoint.h"

#include "engine/base/VArchive.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/gameplay/BusStopComponent.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/population/PathManager.h"
#include "game/population/PathNode.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/TrafficController.h"

// Cars, buses and trucks share the car flag and differ in the restrictions. A point for buses only
// admits buses but neither cars nor trucks; one closed to trucks admits cars but also refuses
// buses. With both restrictions set, none of the three may use it.
bool PathPoint::IsUsableBy(int iAgentKind) const
{
    switch (iAgentKind) {
    case KIND_PEDESTRIAN:
        return m_bCanBeUsedByPedestrians != 0;
    case KIND_PASSENGER:
        return m_bCanBeUsedByPassengers != 0;
    case KIND_CAR:
        return m_bCanBeUsedByCars && !m_bBussesOnly;
    case KIND_BUS:
        return m_bCanBeUsedByCars && !m_bNoTrucks;
    case KIND_TROLLEY_BUS:
        return m_bCanBeUsedByTrolleyBuses != 0;
    case KIND_TRUCK:
        return m_bCanBeUsedByCars && !m_bNoTrucks && !m_bBussesOnly;
    case KIND_STREETCAR:
        return m_bCanBeUsedByTrams != 0;
    case KIND_CABLE_CAR:
        return m_bCanBeUsedByCableCars != 0;
    // An unknown kind can use nothing. The same holds for KIND_ANY, so callers test for that
    // before asking.
    default:
        return false;
    }
}

// The point owns its stop record. Whoever deletes a loaded point must first take the record out of
// the component manager's list, as ClearPoints does.
PathPoint::~PathPoint()
{
    delete m_pBusStop;
}

namespace {

// The byte count of the shortest record a file can hold, so a count can be checked against
// what is left before anything is made.
constexpr size_t kShortestRecordBytes = 97;
// Each constant is the first record version that holds the fields named; Exchange compares the
// version it has read with them.
constexpr int kVersionStopAndLine = 2;
constexpr int kVersionNodeAndZone = 3;
constexpr int kVersionName = 4;

int NodeID(const PathNode* pNode)
{
    return pNode ? pNode->GetNodeID() : -1;
}

// Leading slashes of either kind are stripped before the name is taken from the path. A node that
// belongs to no zone gives an empty string.
std::string ZoneName(const PathNode& node)
{
    const VisZoneResource_cl* pZone = node.GetParentZone();
    if (!pZone)
        return {};
    std::string file = pZone->GetFileName();
    while (!file.empty() && (file.front() == '\\' || file.front() == '/'))
        file.erase(file.begin());
    return VStringUtil::FileNameWithoutExtension(file);
}

// No link and a link to an ID that is not in the map both give null, so a lost neighbour looks
// like a dead end.
PathPoint* Lookup(const PathPoint::IDMap& byID, int iID)
{
    if (iID == -1)
        return nullptr;
    auto it = byID.find(iID);
    return it == byID.end() ? nullptr : it->second;
}

} // namespace

// The size is that of a version 1 record without a stop or lights: 23 four-byte values from the
// version to the critical flag make 92, the byte telling whether a stop follows makes 93 and the
// light count makes 97. A field added for all versions would change it.
size_t PathPoint::GetShortestRecordBytes()
{
    return kShortestRecordBytes;
}

// Meant for a newly made point: it creates the stop record without looking for an older one and
// appends to the list of lights. The rules at the end adjust flags copied further up, so they must
// stay last.
void PathPoint::InitFromNode(const PathNode& node)
{
    m_iID = node.GetNodeID();
    m_szName = node.GetObjectKey();
    const float* pos = node.GetPosition();
    m_vPosition[0] = pos[0];
    m_vPosition[1] = pos[1];
    m_vPosition[2] = pos[2];
    m_vPosition[3] = 1.0f;
    m_iLeftID = NodeID(node.GetLeft());
    m_iRightID = NodeID(node.GetRight());
    m_iStraightID = NodeID(node.GetStraight());

    m_fSpeedLimit = node.m_fMaxAllowedVelocity;
    m_bCanBeUsedByCars = node.m_bCanBeUsedByCars;
    m_bCanBeUsedByPedestrians = node.m_bCanBeUsedByPedestrians;
    m_bCanBeUsedByPassengers = node.m_bCanBeUsedByPassengers;
    m_bCanBeUsedByTrams = node.m_bCanBeUsedByTrams;
    m_bCanBeUsedByTrolleyBuses = node.m_bCanBeUsedByTrolleyBus;
    m_bCanBeUsedByCableCars = node.m_bCanBeUsedByCableCars;
    m_bBussesOnly = node.m_bBussesOnly;
    m_bNoTrucks = node.m_bNoTrucks;
    m_bIsSpawnPoint = node.m_bIsSpawnPoint;
    m_bIsStopPoint = node.m_bIsStopPoint;
    m_fStopDuration = node.m_fStopDuration;
    // The pass flags start open and are not part of the file, as Exchange leaves them out.
    m_bPassGeneral = m_bPassLeft = m_bPassRight = m_bPassStraight = true;
    m_bIsBusAccessPoint = node.m_bIsBusAccessPoint;
    m_bIsBusExitPoint = node.m_bIsBusExitPoint;
    m_bIsBusStopPoint = node.m_bIsBusStopPoint;
    m_iCableCarLine = node.m_iCableCarLine;
    m_bCriticalPoint = node.m_bCriticalPoint;

    const BusStopComponent* pStop = node.FindComponent<BusStopComponent>();
    if (pStop) {
        m_pBusStop = new BusStopProperty;
        m_pBusStop->m_iWaypointID = pStop->m_iWaypointID;
        m_pBusStop->m_iStopType = pStop->m_iStopType;
        // A stop component makes the point a bus stop even if the designer left the node's own
        // flag off.
        m_bIsBusStopPoint = 1;
    }

    std::vector<TrafficController*> lights;
    PathManager::CollectTrafficControllers(node, lights);
    // Lights are kept by their unique IDs, since pointers would mean nothing in the file.
    for (const TrafficController* pLight : lights)
        m_TrafficLights.push_back(pLight->GetUniqueID());
    m_iNodeID = node.GetUniqueID();
    m_szZone = ZoneName(node);

    // Scene nodes arrive with the spawn flag set, so it is cleared here for bus stops and bus
    // doors.
    if (m_bIsBusStopPoint || m_bIsBusAccessPoint || m_bIsBusExitPoint)
        m_bIsSpawnPoint = 0;
    // A waypoint ID above the limit marks an exit, not a stop. This has to follow the block that
    // set the stop flag, which it takes back.
    if (pStop && pStop->m_iWaypointID > EXIT_WAYPOINT_ID) {
        m_bIsSpawnPoint = 0;
        m_bIsBusStopPoint = 0;
        m_bIsBusExitPoint = 1;
    }
}

// Reads or writes with the same calls, so their order is the file format and a new field goes at
// the end behind a version check. When reading, the local version is replaced by the record's own.
void PathPoint::Exchange(VArchive& ar)
{
    int version = RECORD_VERSION;
    // The position travels through a local vector of three values: when saving it carries them
    // out, and when loading they are copied back at the end. The fourth component is not stored
    // and is set to 1.
    VisVector_cl position(m_vPosition[0], m_vPosition[1], m_vPosition[2]);
    ar.Exchange(version).Exchange(m_iID).Exchange(position);
    ar.Exchange(m_iLeftID).Exchange(m_iRightID).Exchange(m_iStraightID).Exchange(m_fSpeedLimit);
    ar.Exchange(m_bCanBeUsedByCars).Exchange(m_bCanBeUsedByPedestrians).Exchange(m_bCanBeUsedByPassengers);
    ar.Exchange(m_bCanBeUsedByTrams).Exchange(m_bCanBeUsedByTrolleyBuses).Exchange(m_bCanBeUsedByCableCars);
    ar.Exchange(m_bIsSpawnPoint).Exchange(m_bIsBusAccessPoint).Exchange(m_bIsBusExitPoint);
    ar.Exchange(m_bIsStopPoint).Exchange(m_fStopDuration).Exchange(m_bBussesOnly).Exchange(m_bNoTrucks);
    ar.Exchange(m_bCriticalPoint);
    // The stop and the lights come ahead of the versioned fields, so records of every version
    // contain them.
    ExchangeBusStop(ar);
    ExchangeTrafficLights(ar);
    if (version >= kVersionStopAndLine)
        ar.Exchange(m_bIsBusStopPoint).Exchange(m_iCableCarLine);
    // A version 2 record ends before this, and the node ID, zone and name then keep the values the
    // point was made with.
    if (version >= kVersionNodeAndZone)
        ar.Exchange(m_iNodeID).Exchange(m_szZone);
    if (version >= kVersionName)
        ar.Exchange(m_szName);
    if (ar.IsLoading()) {
        m_vPosition[0] = position.x;
        m_vPosition[1] = position.y;
        m_vPosition[2] = position.z;
        m_vPosition[3] = 1.0f;
    }
}

void PathPoint::ExchangeBusStop(VArchive& ar)
{
    // One byte tells whether a stop record follows. When reading, it replaces the local value, and
    // a 0 leaves the point without a stop.
    uint8_t present = m_pBusStop ? 1 : 0;
    ar.Exchange(present);
    if (ar.IsFailed() || !present)
        return;
    if (ar.IsLoading() && !m_pBusStop) {
        m_pBusStop = new BusStopProperty;
        // The back pointer is not taken from the file; it is set to the point that owns the
        // record.
        m_pBusStop->m_pPathPoint = this;
    }
    m_pBusStop->Serialize(ar);
}

void PathPoint::ExchangeTrafficLights(VArchive& ar)
{
    int count = static_cast<int>(m_TrafficLights.size());
    ar.Exchange(count);
    if (ar.IsSaving()) {
        for (uint64_t id : m_TrafficLights)
            ar << id;
        return;
    }
    // The count is checked before the list is sized by it, so a corrupt one cannot ask for a huge
    // block: 3 lights need 24 bytes still to be there.
    if (!ar.CanHold(count, sizeof(uint64_t)))
        return;
    m_TrafficLights.assign(static_cast<size_t>(count), 0);
    for (uint64_t& id : m_TrafficLights)
        ar >> id;
}

void PathPoint::ResolveLinks(const IDMap& byID)
{
    m_pLeft = Lookup(byID, m_iLeftID);
    m_pRight = Lookup(byID, m_iRightID);
    m_pStraight = Lookup(byID, m_iStraightID);
    SectorManager& sectors = SectorManager::Instance();
    // Without a sector grid the links are still set, but the point is placed nowhere and its spawn
    // flag stays as read.
    if (sectors.GetSectorCount() == 0)
        return;
    // The file may still mark an access point for spawning, so the flag is cleared again before
    // the sector receives the point.
    if (m_bIsBusAccessPoint)
        m_bIsSpawnPoint = 0;
    // A point outside the grid joins no sector and is not counted. The sector queries then cannot
    // find it, though it can still be reached as another point's successor.
    if (Sector* pSector = sectors.GetSectorAt(m_vPosition)) {
        pSector->AddPoint(this);
        ++sectors.m_iPlacedPoints;
    }
}
