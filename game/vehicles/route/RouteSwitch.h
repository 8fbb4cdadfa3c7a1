// A rail switch: it closes one of the two out-tracks of its in-track, and at every early update
// takes the position that the route of the nearest rail vehicle needing it asks for (its
// network's RouteSwitchPass).
#pragma once

#include <glm/vec3.hpp>

class RouteSystem;
class VehicleBase;
struct SwitchState;

class RouteSwitch
{
public:
    static constexpr int STATE_LEFT = 0;
    static constexpr int STATE_RIGHT = 1;
    static constexpr float JUNCTION_RADIUS = 20.0f;   // in-track end that meets the left branch
    static constexpr float VEHICLE_RADIUS = 20000.0f; // farther rail vehicles are not asked

    RouteSwitch(int id, int initialState, int inTrack, int leftOutTrack, int rightOutTrack,
                RouteSystem* pSystem);
    RouteSwitch(const RouteSwitch&) = delete;
    RouteSwitch& operator=(const RouteSwitch&) = delete;

    // 0 opens the left out-track and closes the right one, anything else the other way round.
    void SetState(int iState);
    void ResetState() { SetState(initialState); }
    // The in-track's end that meets the left branch; false without an in-track with points.
    bool FindJunction(glm::vec3& junction) const;
    // The entry for this switch in the route the vehicle drives, null when its route has none.
    const SwitchState* FindEntry(const VehicleBase& vehicle) const;
    // Streetcars and cable cars set switches; road vehicles never do.
    static bool IsRailVehicle(const VehicleBase& vehicle);

    int id;
    int initialState;
    int state = STATE_RIGHT;
    int inTrack;
    int leftOutTrack;
    int rightOutTrack;
    RouteSystem* system;

private:
    void SetClosed(int iTrack, bool bClosed) const;
};
