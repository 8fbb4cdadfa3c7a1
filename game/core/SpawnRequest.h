// What a poster fills in to have a character or a vehicle created at the next early update.
#pragma once

#include <cstdint>
#include <string>

class PathPoint;
class RouteSystem;
class RouteLine;
class Schedule;

struct CharacterSpawnRequest
{
    uint32_t type = 0;
    std::string modelName;
    float position[4] = {0, 0, 0, 1};
    float direction[4] = {0, 0, 0, 1};
    int view = 0;
    PathPoint* startPoint = nullptr;
};

// What a vehicle request and its queued message have in common besides the placement.
struct VehicleSpawnFields
{
    uint32_t type = 0; // every poster sets it
    int category = 0;  // read only for AI road vehicles
    std::string name;
    bool playerOwned = false;
    RouteSystem* routeSystem = nullptr;
    RouteLine* line = nullptr;
    int routeIndex = 0;
    RouteSystem* wireRouteSystem = nullptr;
    RouteLine* wireLine = nullptr;
    int wireRouteIndex = 0;
    PathPoint* startPoint = nullptr;
    bool enterNow = false;
    Schedule* schedule = nullptr;
};

struct VehicleSpawnRequest : VehicleSpawnFields
{
    float position[4] = {0, 0, 0, 1};
    float direction[4] = {0, 0, 0, 1};
};

void PostCreateCharacterMessage(const CharacterSpawnRequest& request);
void PostCreateVehicleMessage(const VehicleSpawnRequest& request);
