// A node of the AI path network: where pedestrians, passengers and AI vehicles walk and drive.
// Read from the network file at world load, owned by the path manager's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class AIController;
class BusStopProperty;
class PathNode;
class VArchive;
class VisBaseEntity_cl;

class PathPoint
{
public:
    // The agent kinds the usable-by test knows.
    enum AgentKind
    {
        KIND_ANY = 0,
        KIND_PEDESTRIAN = 1,
        KIND_PASSENGER = 2,
        KIND_CAR = 3,
        KIND_BUS = 4,
        KIND_TROLLEY_BUS = 5,
        KIND_TRUCK = 6,
        KIND_STREETCAR = 7,
        KIND_CABLE_CAR = 8
    };

    static constexpr int RECORD_VERSION = 4;
    // Waypoint ids above this mark the rear door of a stop, where passengers leave.
    static constexpr int EXIT_WAYPOINT_ID = 2000;
    // The points of a network by id, the first of each id.
    using IDMap = std::unordered_map<int, PathPoint*>;

    PathPoint() = default;
    ~PathPoint();
    PathPoint(const PathPoint&) = delete;
    PathPoint& operator=(const PathPoint&) = delete;

    bool IsUsableBy(int iAgentKind) const;
    bool HasSuccessor() const { return m_pLeft || m_pRight || m_pStraight; }
    // Fills a fresh point from a numbered node.
    void InitFromNode(const PathNode& node);
    // Writes the record when the archive is saving, reads it otherwise. A record read with a
    // stop record owns it; the caller files it with the component manager.
    void Exchange(VArchive& ar);
    // Successor ids to points; files the point into its sector when the grid exists.
    void ResolveLinks(const IDMap& byID);
    // What the shortest record takes in a file.
    static size_t GetShortestRecordBytes();

    int m_iID = -1;
    std::string m_szName;
    float m_vPosition[4] = {0, 0, 0, 1};
    PathPoint* m_pLeft = nullptr;
    PathPoint* m_pRight = nullptr;
    PathPoint* m_pStraight = nullptr;
    int m_iLeftID = -1;
    int m_iRightID = -1;
    int m_iStraightID = -1;
    // Closed by the traffic lights: the point itself, and the way to each successor.
    bool m_bPassGeneral = true;
    bool m_bPassLeft = true;
    bool m_bPassRight = true;
    bool m_bPassStraight = true;
    std::vector<VisBaseEntity_cl*> m_Queue; // passengers waiting here, in arrival order
    int m_iOccupancy = 0;
    float m_fSpeedLimit = 0.0f; // km/h
    int m_bCanBeUsedByCars = 0;
    int m_bCanBeUsedByPedestrians = 0;
    int m_bCanBeUsedByPassengers = 0;
    int m_bCanBeUsedByTrams = 0;
    int m_bCanBeUsedByTrolleyBuses = 0;
    int m_bCanBeUsedByCableCars = 0;
    int m_bBussesOnly = 0;
    int m_bNoTrucks = 0;
    int m_bIsSpawnPoint = 0;
    int m_bIsStopPoint = 0;
    float m_fStopDuration = 0.0f; // seconds
    int m_bIsBusAccessPoint = 0;
    int m_bIsBusExitPoint = 0;
    int m_bCriticalPoint = 0;
    AIController* m_pCriticalHolder = nullptr;
    BusStopProperty* m_pBusStop = nullptr; // owned
    int m_bIsBusStopPoint = 0;
    int m_iCableCarLine = 0;
    std::vector<uint64_t> m_TrafficLights; // unique ids of the lights controlling this point
    uint64_t m_iNodeID = 0;
    std::string m_szZone;

private:
    void ExchangeBusStop(VArchive& ar);
    void ExchangeTrafficLights(VArchive& ar);
};
