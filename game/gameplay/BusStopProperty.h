// The runtime record of one bus stop of the path network: which stop it is, whether the player's
// vehicle is there, who waits there and which schedule serves it. The path network creates and
// owns the records; the component manager lists those of the loaded network and updates each
// every frame.
#pragma once

class PathPoint;
class Schedule;
struct SpriteMarker;
class VArchive;
class VehicleBase;

// The fields a fresh record starts with; a reset is one assignment.
struct BusStopPropertyFields
{
    int m_iWaypointID = -1;
    int m_iStopType = 0;
    bool m_bInRange = false;
    int m_iWaitingPassengers = 0;
    Schedule* m_pSchedule = nullptr;
    PathPoint* m_pPathPoint = nullptr;
    SpriteMarker* m_pMarker = nullptr; // owned
};

class BusStopProperty : public BusStopPropertyFields
{
public:
    static constexpr int RECORD_VERSION = 2;
    static constexpr const char* MARKER_MODEL = "Models\\Common\\busStopMarker.model";
    // Ground-plane distance from the stop within which the player's vehicle is at it.
    static constexpr float IN_RANGE_DISTANCE = 2500.0f;
    // How high the marker floats above the stop and how large it is drawn.
    static constexpr float MARKER_HEIGHT = 150.0f;
    static constexpr float MARKER_SCALE = 200.0f;
    // Nearer than this to the player's vehicle the marker is hidden while it lies in the
    // vehicle's box widened by the margins; farther away it keeps its last visibility.
    static constexpr float MARKER_HIDE_RANGE = 5000.0f;
    static constexpr float MARKER_HIDE_MARGIN_X = 1000.0f;
    static constexpr float MARKER_HIDE_MARGIN_YZ = 500.0f;

    BusStopProperty() = default;
    ~BusStopProperty();
    // The record owns its marker, so it is never copied.
    BusStopProperty(const BusStopProperty&) = delete;
    BusStopProperty& operator=(const BusStopProperty&) = delete;

    // Writes the record when the archive is saving, reads it otherwise; a version-1 record has
    // no stop type.
    void Serialize(VArchive& ar);

    // The frame's step: whether the player's vehicle is at the stop, and the marker above it
    // while a running schedule serves it.
    void Update();
    // Takes the marker out of the marker list and the scene and frees it; nothing without one.
    void RemoveMarker();

private:
    void UpdateInRange(const VehicleBase* pVehicle);
    bool IsServedByActiveSchedule() const;
    void CreateMarker();
    void UpdateMarkerVisibility(const VehicleBase& vehicle);
};
