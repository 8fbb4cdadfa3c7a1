// The path manager's queries: each works on one sector's points, never the whole network.
#include "engine/base/VRandom.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"

#include <glm/glm.hpp>
#include <limits>

namespace {

// ChooseNextPoint's three orders of trying the successors, by the random draw.
constexpr float kFirstThird = 0.33f;
constexpr float kSecondThird = 0.66f;

const Sector* FindSector(int iSector)
{
    return SectorManager::Instance().GetSector(iSector);
}

// Squared distances order points just as real ones do and save the root: an offset of (3, 4, 0)
// gives 25. The result is therefore not a length in world units.
float DistanceSquared(const PathPoint& point, const float position[3])
{
    const glm::vec3 offset(point.m_vPosition[0] - position[0], point.m_vPosition[1] - position[1],
                           point.m_vPosition[2] - position[2]);
    return glm::dot(offset, offset);
}

// The nearest of the list's points that pass the test; the earlier wins a tie.
template <class Test>
PathPoint* Nearest(const std::vector<PathPoint*>& points, const float position[3], Test test)
{
    PathPoint* pBest = nullptr;
    float fBest = std::numeric_limits<float>::max();
    for (PathPoint* pPoint : points) {
        if (!test(*pPoint))
            continue;
        const float fDistance = DistanceSquared(*pPoint, position);
        // Without the test for an empty pBest, a first point whose squared distance overflows to
        // infinity would be passed over and the result could be null despite a match.
        if (!pBest || fDistance < fBest) {
            pBest = pPoint;
            fBest = fDistance;
        }
    }
    return pBest;
}

// Stops and doors are found whoever may use them.
PathPoint* NearestWithFlag(const float position[3], int iSector, int PathPoint::*pFlag)
{
    const Sector* pSector = FindSector(iSector);
    if (!pSector)
        return nullptr;
    // The member pointer picks the flag to test, so one search serves both the bus stops and the
    // bus exits.
    return Nearest(pSector->GetAllPoints(), position,
                   [pFlag](const PathPoint& point) { return point.*pFlag != 0; });
}

// Null is refused before anything else, so ChooseNextPoint can pass in successors that are not
// set.
bool Qualifies(const PathPoint* pPoint, int iAgentKind)
{
    return pPoint && (iAgentKind == PathPoint::KIND_ANY || pPoint->IsUsableBy(iAgentKind));
}

} // namespace

PathPoint* PathManager::GetRandomPoint(int iAgentKind, int iSector)
{
    const Sector* pSector = FindSector(iSector);
    if (!pSector)
        return nullptr;
    // Drawing among the usable points themselves gives each the same chance, and ends.
    const std::vector<PathPoint*>& points =
        iAgentKind == PathPoint::KIND_ANY ? pSector->GetAllPoints() : pSector->GetPointsOfKind(iAgentKind);
    // The modulo below needs at least one point, as a division by zero is undefined.
    if (points.empty())
        return nullptr;
    // The remainder keeps the index inside the list: a draw of 17 among 5 points takes index 2.
    return points[static_cast<size_t>(VRandom::Rand()) % points.size()];
}

// Only the given sector is searched, so a closer point just across its border is not found. Null
// also means that no point of the sector suits the kind.
PathPoint* PathManager::FindNearestPoint(int iSector, int iAgentKind, const float position[3])
{
    const Sector* pSector = FindSector(iSector);
    if (!pSector)
        return nullptr;
    return Nearest(pSector->GetAllPoints(), position,
                   [iAgentKind](const PathPoint& point) { return Qualifies(&point, iAgentKind); });
}

PathPoint* PathManager::FindNearestBusStopPoint(const float position[3], int iSector)
{
    return NearestWithFlag(position, iSector, &PathPoint::m_bIsBusStopPoint);
}

PathPoint* PathManager::FindNearestBusExitPoint(const float position[3], int iSector)
{
    return NearestWithFlag(position, iSector, &PathPoint::m_bIsBusExitPoint);
}

// Walks from point to point along passenger links, picking a random successor each time, so two
// calls from one start can end differently. A start that is an access point is returned at once,
// and a dead end gives null. After ten moves it returns the point it has reached, which need not
// be an access point.
PathPoint* PathManager::FindBusAccessPoint(PathPoint* pPoint)
{
    for (int step = 0; step < BUS_ACCESS_SEARCH_STEPS; ++step) {
        if (!pPoint || pPoint->m_bIsBusAccessPoint)
            return pPoint;
        pPoint = ChooseNextPoint(pPoint, PathPoint::KIND_PASSENGER);
    }
    return pPoint;
}

// The draw picks an order of trying and the first successor usable by the kind wins, so null comes
// back only when none is. A draw of 0.5 tries left, right, straight; if left is not set, right is
// taken.
PathPoint* PathManager::ChooseNextPoint(const PathPoint* pPoint, int iAgentKind)
{
    if (!pPoint)
        return nullptr;
    const float r = VRandom::RandFloat();
    PathPoint* const left = pPoint->m_pLeft;
    PathPoint* const right = pPoint->m_pRight;
    PathPoint* const straight = pPoint->m_pStraight;
    // Each successor leads one order, so three usable ones are about equally likely. With straight
    // missing, right comes first in two of the three orders and is chosen about twice as often as
    // left.
    PathPoint* const orders[3][3] = {
        {straight, right, left}, {left, right, straight}, {right, straight, left}};
    const int order = r < kFirstThird ? 0 : r < kSecondThird ? 1 : 2;
    for (PathPoint* pCandidate : orders[order])
        if (Qualifies(pCandidate, iAgentKind))
            return pCandidate;
    return nullptr;
}
