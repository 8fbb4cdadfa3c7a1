// A rail route network: the tracks, switches and lines of one route file with the polylines of
// its point file. Networks are loaded on first use and shared by path until the game ends, so
// every vehicle, the ambience and the console see one object per file and may keep pointers
// into it for that long.
#pragma once

#include "game/vehicles/route/RouteLine.h"
#include "game/vehicles/route/RouteSwitch.h"
#include "game/vehicles/route/RouteSwitchPass.h"
#include "game/vehicles/route/RouteTrack.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class VBinaryReader;

class RouteSystem
{
public:
    static constexpr float NO_DRAW_LIMIT = -1.0f;

    explicit RouteSystem(std::string path);
    ~RouteSystem();
    RouteSystem(const RouteSystem&) = delete;
    RouteSystem& operator=(const RouteSystem&) = delete;

    // The network loaded from exactly this path (case counts), loaded now when it is new; a
    // network whose file is missing stays cached empty.
    static RouteSystem* GetOrLoad(const char* szPath);
    static void DeleteAll();
    static void DebugDrawAll();
    static const std::vector<std::unique_ptr<RouteSystem>>& GetLoaded();

    // The first call reads everything; a later one reads the points again and returns every
    // switch to its initial state, adding nothing.
    void Load();
    void LoadPoints();
    void ComputeBounds();

    RouteTrack* FindTrack(const std::string& name) const;
    RouteLine* FindLine(const std::string& name) const;
    RouteTrack* FindNearestTrack(const glm::vec4& position) const;
    // By 1-based position; null outside the network.
    RouteTrack* GetTrack(int iIndex) const;
    // The same, but also null for a track without points: nothing can be driven or met on it.
    RouteTrack* GetTrackWithPoints(int iIndex) const;
    RouteSwitch* GetSwitch(int iIndex) const;
    int GetTrackCount() const { return static_cast<int>(tracks.size()); }
    int GetSwitchCount() const { return static_cast<int>(switches.size()); }

    std::string path;
    std::string routeFile;
    std::string pointSetName;
    std::vector<std::unique_ptr<RouteTrack>> tracks;
    std::vector<std::unique_ptr<RouteSwitch>> switches;
    std::vector<std::unique_ptr<RouteLine>> lines;
    RouteSwitchPass switchPass{*this}; // after the switches: it goes first
    bool closed = false;               // every track a loop driven in its own order
    glm::vec4 boundsMin;
    glm::vec4 boundsMax;
    bool debugDraw = false;
    float debugDrawDistance = NO_DRAW_LIMIT;

private:
    void ReadGeneral(TiXmlElement* pRoot);
    void ReadTracks(TiXmlElement* pRoot);
    void ReadSwitches(TiXmlElement* pRoot);
    void ReadLines(TiXmlElement* pRoot);
    // False when the record could not be read whole: the read stops there.
    bool ReadPointRecord(VBinaryReader& file);

    bool m_bLoaded = false; // the route file has been read once
};
