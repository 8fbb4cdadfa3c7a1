/*
 * Loads route networks and keeps them in one list for the whole program, keyed by path. An XML
 * document gives tracks, switches and lines, and a separate binary file gives the tracks' points,
 * matched by track name. Load runs these in a fixed order, because switches flag tracks that must
 * already have points. Lookups by number count from 1 and return null for anything outside, so
 * links left at 0 mean no track.
 */
#include "game/vehicles/route/RouteSystem.h"

#include "engine/base/VBinaryReader.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr size_t POINT_FILE_TEXT_SIZE = 256;
// Four floats per point, x, y, z and w, as they are laid out in glm::vec4; used to check a point
// count against the file before allocating.
constexpr size_t POINT_SIZE = 4 * sizeof(float);
constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

std::vector<std::unique_ptr<RouteSystem>>& LoadedNetworks()
{
    static std::vector<std::unique_ptr<RouteSystem>> s_networks;
    return s_networks;
}

// The default goes in as the value to be overwritten, so a missing attribute hands it back.
int ReadInt(TiXmlElement* e, const char* szName, int iDefault = 0)
{
    XMLHelper::Exchange_Int(e, szName, iDefault, false);
    return iDefault;
}

std::string ReadText(TiXmlElement* e, const char* szName)
{
    std::string value;
    XMLHelper::Exchange_VString(e, szName, value, false);
    return value;
}

// "left" is state 0; any other text, or none, is state 1.
int ReadSwitchState(TiXmlElement* e, const char* szName)
{
    // The comparison is exact, so "Left" also gives the right branch.
    const char* szText = e->Attribute(szName);
    return szText && std::string(szText) == "left" ? RouteSwitch::STATE_LEFT : RouteSwitch::STATE_RIGHT;
}

// Visits up to "count" children of that name under the list element, in order. A count above the
// children stops at the last one, saying so.
void ForEachCounted(TiXmlElement* pParent, const char* szList, const char* szChild, const std::string& path,
                    const std::function<void(TiXmlElement*)>& visit)
{
    // A null parent is accepted, which lets ReadLines pass a route element that was not found.
    TiXmlElement* pList = pParent ? pParent->FirstChildElement(szList) : nullptr;
    if (!pList)
        return;
    // A list without a count reads as 0, and none of its children are visited.
    const int iCount = ReadInt(pList, "count");
    TiXmlElement* pChild = pList->FirstChildElement(szChild);
    // Count 3 over two children visits both, then warns at i = 2. Children beyond the count are
    // ignored.
    for (int i = 0; i < iCount; ++i, pChild = pChild->NextSiblingElement(szChild)) {
        if (!pChild) {
            VMessageLog::Warning("Route system file - \"%s\" counts %d but holds %d \"%s\": %s", szList,
                                 iCount, i, szChild, path.c_str());
            return;
        }
        visit(pChild);
    }
}

// One line's working values: a route element leaves what it does not give as the route before
// it had it.
struct RouteValues
{
    int startTrack = 0;
    int nextTrack = 0;
    int endTrack = 0;
    int startPoint = 0;
    std::string changeMode;
    float targetAngle = 0.0f;
    float alignmentSpeed = 0.0f;

    void Read(TiXmlElement* e)
    {
        XMLHelper::Exchange_Int(e, "startTrack", startTrack, false);
        XMLHelper::Exchange_Int(e, "nextTrack", nextTrack, false);
        XMLHelper::Exchange_Int(e, "endTrack", endTrack, false);
        XMLHelper::Exchange_Int(e, "startPoint", startPoint, false);
        XMLHelper::Exchange_VString(e, "changeMode", changeMode, false);
        XMLHelper::Exchange_Float(e, "targetAngle", targetAngle, false);
        XMLHelper::Exchange_Float(e, "alignmentSpeed", alignmentSpeed, false);
    }
    // Run once per route, after Read, so it stores the merged values and not just what this
    // route's element gave.
    void StoreInto(RouteLine& line, int iRoute) const
    {
        line.startTrack[iRoute] = startTrack;
        line.nextTrack[iRoute] = nextTrack;
        line.endTrack[iRoute] = endTrack;
        line.startPoint[iRoute] = startPoint;
        // Only the exact text "direction" turns angle mode off; a missing changeMode leaves it on.
        line.changeModeIsAngle[iRoute] = changeMode != "direction";
        line.targetAngle[iRoute] = targetAngle;
        // The line has one speed, so the second route's store decides; it repeats the first
        // route's value unless the second gives its own.
        line.alignmentSpeed = alignmentSpeed;
    }
};

const char* const ROUTE_ELEMENTS[RouteLine::ROUTE_COUNT] = {"route1", "route2"};

} // namespace

// The box starts inside out, so the first point compared sets both corners. Nothing is read here;
// GetOrLoad calls Load afterwards.
RouteSystem::RouteSystem(std::string sPath)
    : path(std::move(sPath)), boundsMin(FLOAT_MAX, FLOAT_MAX, FLOAT_MAX, 1.0f),
      boundsMax(-FLOAT_MAX, -FLOAT_MAX, -FLOAT_MAX, 1.0f)
{
}

RouteSystem::~RouteSystem() = default;

RouteSystem* RouteSystem::GetOrLoad(const char* szPath)
{
    const std::string sPath = szPath ? szPath : "";
    auto& networks = LoadedNetworks();
    // Paths are compared as text, so two spellings of one file would load two separate networks.
    for (const auto& pNetwork : networks)
        if (pNetwork->path == sPath)
            return pNetwork.get();
    // Listed before loading and kept even if the document cannot be opened: later requests for the
    // path get the same empty network without another try.
    networks.push_back(std::make_unique<RouteSystem>(sPath));
    networks.back()->Load();
    // The pointer survives growth of the list, since each network has its own allocation.
    return networks.back().get();
}

// Destroys the networks with their tracks, switches and lines, so cursors and vehicles must no
// longer use pointers into them.
void RouteSystem::DeleteAll()
{
    LoadedNetworks().clear();
}

const std::vector<std::unique_ptr<RouteSystem>>& RouteSystem::GetLoaded()
{
    return LoadedNetworks();
}

void RouteSystem::DebugDrawAll()
{
    for (const auto& pNetwork : LoadedNetworks())
        if (pNetwork->debugDraw)
            for (const auto& pTrack : pNetwork->tracks)
                pTrack->DebugDraw();
}

// On a repeated call only the points, the bounds and the switch states are renewed; the track,
// switch and line objects stay, so pointers to them remain valid.
void RouteSystem::Load()
{
    TiXmlDocument doc;
    if (!XMLHelper::LoadDataDocument(doc, path)) {
        VMessageLog::SystemMessage("Route system file cannot open: %s", path.c_str());
        return;
    }
    TiXmlElement* pRoot = doc.RootElement();
    if (!m_bLoaded) {
        ReadGeneral(pRoot);
        ReadTracks(pRoot);
    }
    // Has to come before ReadSwitches: each switch sets its state while being constructed, and a
    // track without points would miss its flag.
    LoadPoints();
    ComputeBounds();
    if (m_bLoaded) {
        // The renewed points may belong to tracks that had none before, so setting the initial
        // states again also brings their flags into line.
        for (const auto& pSwitch : switches)
            pSwitch->ResetState();
        return;
    }
    ReadSwitches(pRoot);
    ReadLines(pRoot);
    m_bLoaded = true;
}

void RouteSystem::ReadGeneral(TiXmlElement* pRoot)
{
    TiXmlElement* pGeneral = pRoot->FirstChildElement("general");
    if (!pGeneral)
        return;
    XMLHelper::Exchange_VString(pGeneral, "routeFile", routeFile, false);
    XMLHelper::Exchange_Bool(pGeneral, "closed", closed, false);
}

void RouteSystem::ReadTracks(TiXmlElement* pRoot)
{
    // The order of the elements matters: links and lines refer to a track by its place in this
    // list, not by the id attribute.
    ForEachCounted(pRoot, "tracks", "track", path, [this](TiXmlElement* e) {
        auto pTrack = std::make_unique<RouteTrack>();
        pTrack->name = ReadText(e, "name");
        pTrack->id = static_cast<unsigned int>(ReadInt(e, "id"));
        pTrack->prevLeft = ReadInt(e, "prevLeft");
        pTrack->prevRight = ReadInt(e, "prevRight");
        pTrack->nextLeft = ReadInt(e, "nextLeft");
        pTrack->nextRight = ReadInt(e, "nextRight");
        pTrack->switchID = static_cast<unsigned int>(ReadInt(e, "switchID"));
        pTrack->system = this;
        tracks.push_back(std::move(pTrack));
    });
}

void RouteSystem::ReadSwitches(TiXmlElement* pRoot)
{
    ForEachCounted(pRoot, "switches", "switch", path, [this](TiXmlElement* e) {
        // Each constructor flags its out-tracks at once, so where two switches share a track the
        // later one in the file decides its initial state.
        switches.push_back(std::make_unique<RouteSwitch>(ReadInt(e, "id"), ReadSwitchState(e, "initialState"),
                                                         ReadInt(e, "inTrack"), ReadInt(e, "leftOutTrack"),
                                                         ReadInt(e, "rightOutTrack"), this));
    });
}

void RouteSystem::ReadLines(TiXmlElement* pRoot)
{
    ForEachCounted(pRoot, "lines", "line", path, [this](TiXmlElement* e) {
        auto pLine = std::make_unique<RouteLine>();
        pLine->name = ReadText(e, "name");
        pLine->system = this;
        // Declared outside the route loop so the second route inherits from the first: startTrack
        // 4 in "route1" holds for "route2" if that gives none. A new line starts from zeros again.
        RouteValues values;
        for (int iRoute = 0; iRoute < RouteLine::ROUTE_COUNT; ++iRoute) {
            TiXmlElement* pRoute = e->FirstChildElement(ROUTE_ELEMENTS[iRoute]);
            if (pRoute)
                values.Read(pRoute);
            else
                VMessageLog::Warning("Route system file - line \"%s\" has no \"%s\": %s", pLine->name.c_str(),
                                     ROUTE_ELEMENTS[iRoute], path.c_str());
            values.StoreInto(*pLine, iRoute);
            // Switch positions are not inherited; a route without its own list needs none.
            ForEachCounted(pRoute, "switchstates", "switchstate", path, [&](TiXmlElement* s) {
                pLine->switchStates[iRoute].push_back({ReadInt(s, "id"), ReadSwitchState(s, "state")});
            });
        }
        lines.push_back(std::move(pLine));
    });
}

// The file holds an integer that is skipped, a set name, a track count and then one record per
// track. If it cannot be opened, the tracks keep the points they have.
void RouteSystem::LoadPoints()
{
    VBinaryReader file;
    if (!file.OpenDataFile(routeFile.c_str()))
        return;
    int32_t iUnused;
    uint32_t iTrackCount = 0;
    file.ReadInt32(iUnused);
    file.ReadFixedText(pointSetName, POINT_FILE_TEXT_SIZE);
    file.ReadUInt32(iTrackCount);
    uint32_t iRead = 0;
    while (iRead < iTrackCount && ReadPointRecord(file))
        ++iRead;
    if (file.IsFailed())
        VMessageLog::Warning("Route point file ends after %u of %u tracks: %s", iRead, iTrackCount,
                             routeFile.c_str());
}

// False ends the reading, because the start of the next record is then unknown.
bool RouteSystem::ReadPointRecord(VBinaryReader& file)
{
    std::string name;
    int32_t iPointCount = 0;
    if (!file.ReadFixedText(name, POINT_FILE_TEXT_SIZE) || !file.ReadInt32(iPointCount))
        return false;
    // Tested before the vector is made, so a damaged count cannot ask for a huge allocation.
    if (!file.CanHold(iPointCount, POINT_SIZE)) {
        VMessageLog::Warning("Route point file - track \"%s\" has %d points, more than the file holds: %s",
                             name.c_str(), iPointCount, routeFile.c_str());
        return false;
    }
    std::vector<glm::vec4> points(static_cast<size_t>(iPointCount), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // Read before the name is looked up: a record for an unknown track is thereby skipped in full
    // and the reader stands at the next one.
    file.ReadFloats(reinterpret_cast<float*>(points.data()), points.size() * 4);
    RouteTrack* pTrack = FindTrack(name);
    if (!pTrack) {
        VMessageLog::Warning("Route point file - no track named \"%s\": %s", name.c_str(), routeFile.c_str());
        return true;
    }
    // Replaces earlier points, so the last record wins when a name occurs twice in the file.
    pTrack->points = std::move(points);
    return true;
}

// Starts again from the inside-out box, so a reload can shrink the bounds too. With no points at
// all the minimum stays above the maximum.
void RouteSystem::ComputeBounds()
{
    boundsMin = glm::vec4(FLOAT_MAX, FLOAT_MAX, FLOAT_MAX, 1.0f);
    boundsMax = glm::vec4(-FLOAT_MAX, -FLOAT_MAX, -FLOAT_MAX, 1.0f);
    for (const auto& pTrack : tracks)
        for (const glm::vec4& point : pTrack->points) {
            boundsMin = glm::min(boundsMin, point);
            boundsMax = glm::max(boundsMax, point);
        }
    // The points' own w went through min and max with the rest and is put back to 1.
    boundsMin.w = boundsMax.w = 1.0f;
}

RouteTrack* RouteSystem::FindTrack(const std::string& name) const
{
    for (const auto& pTrack : tracks)
        if (pTrack->name == name)
            return pTrack.get();
    return nullptr;
}

RouteLine* RouteSystem::FindLine(const std::string& name) const
{
    for (const auto& pLine : lines)
        if (pLine->name == name)
            return pLine.get();
    return nullptr;
}

// Measures to points, not to the segments between them: beside the middle of a segment 100 long
// the distance is at least 50. Returns null when no point is closer than SEARCH_DISTANCE; of
// equally near tracks the earlier wins.
RouteTrack* RouteSystem::FindNearestTrack(const glm::vec4& position) const
{
    RouteTrack* pNearest = nullptr;
    float fBest = RouteTrack::SEARCH_DISTANCE;
    for (const auto& pTrack : tracks)
        for (const glm::vec4& point : pTrack->points) {
            const float fDistance = glm::distance(glm::vec3(point), glm::vec3(position));
            if (fDistance < fBest) {
                fBest = fDistance;
                pNearest = pTrack.get();
            }
        }
    return pNearest;
}

// Track 1 is tracks[0]. The 0 that a missing link attribute reads as gives null.
RouteTrack* RouteSystem::GetTrack(int iIndex) const
{
    return iIndex >= 1 && iIndex <= GetTrackCount() ? tracks[iIndex - 1].get() : nullptr;
}

// For callers that go on to use the first or last point, which an empty track does not have.
RouteTrack* RouteSystem::GetTrackWithPoints(int iIndex) const
{
    RouteTrack* pTrack = GetTrack(iIndex);
    return pTrack && pTrack->HasPoints() ? pTrack : nullptr;
}

// Finds by position, whereas RouteSwitch::FindEntry compares the id from the file; the two agree
// only if the file numbers its switches 1, 2, 3 in order.
RouteSwitch* RouteSystem::GetSwitch(int iIndex) const
{
    return iIndex >= 1 && iIndex <= GetSwitchCount() ? switches[iIndex - 1].get() : nullptr;
}
