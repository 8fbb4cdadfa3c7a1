// The runtime record of one bus stop of the path network: which stop it is, whether the player's
// vehicle is there, who waits there and which schedule serves it. The path network creates and
// owns the records; the component manager lists those of the loaded network.
#pragma once

class PathPoint;
class Schedule;
class SpriteMarker;
class VArchive;

// The fields a fresh record starts with; a reset is one assignment.
struct BusStopPropertyFields
{
    int m_iWaypointID = -1;
    int m_iStopType = 0;
    bool m_bInRange = false;
    int m_iWaitingPassengers = 0;
    Schedule* m_pSchedule = nullptr;
    PathPoint* m_pPathPoint = nullptr;
    SpriteMarker* m_pMarker = nullptr;
};

class BusStopProperty : public BusStopPropertyFields
{
public:
    static constexpr int RECORD_VERSION = 2;

    // Writes the record when the archive is saving, reads it otherwise; a version-1 record has
    // no stop type.
    void Serialize(VArchive& ar);
};
