// A named line of a route network with its two routes (0 and 1, the line's two directions):
// where a vehicle starts, which track follows, where the route ends and which switch positions
// it needs. Vehicles keep a pointer to their line for the switches to read.
#pragma once

#include <string>
#include <vector>

class RouteSystem;

// A switch position a route needs: the switch's id (its 1-based position in the network) and
// 0 for the left branch, 1 for the right.
struct SwitchState
{
    int id = 0;
    int state = 0;
};

class RouteLine
{
public:
    static constexpr int ROUTE_COUNT = 2;

    const std::string& GetName() const { return name; }
    // Sets every switch the route names to the route's position; an id naming no switch of the
    // network is passed over.
    void ApplySwitchStates(int route) const;
    // The switch positions the route needs; none for a route number outside the line, said once
    // for the line in a warning naming the route file (the switches ask every frame).
    const std::vector<SwitchState>& GetSwitchStates(int route) const;

    std::string name;
    int startTrack[ROUTE_COUNT] = {};
    int nextTrack[ROUTE_COUNT] = {}; // fixes the direction in which the start track is driven
    int endTrack[ROUTE_COUNT] = {};
    int startPoint[ROUTE_COUNT] = {};
    std::vector<SwitchState> switchStates[ROUTE_COUNT];
    bool changeModeIsAngle[ROUTE_COUNT] = {};
    float targetAngle[ROUTE_COUNT] = {};
    float alignmentSpeed = 0.0f; // m/s, one value for the line
    RouteSystem* system = nullptr;

private:
    mutable bool m_bWarnedOfRoute = false;
};
