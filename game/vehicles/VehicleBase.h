// A vehicle the player can drive. Until the vehicles are built it holds what the game reads of
// the one the player sits in (how fast it goes and how fast its data lets it go) and what the
// rail switches read of every live vehicle (where it is, whether it runs on rails, its route).
#pragma once

#include <string>

class RouteLine;
class RouteSystem;
class VisBaseEntity_cl;

class VehicleBase
{
public:
    bool IsStreetCar() const { return category == "MILAN_TRAM" || category == "STREETCAR"; }
    bool IsCableCar() const { return category == "CABLE_CAR"; }

    float m_fSpeed = 0.0f; // metres per second along its forward axis, negative in reverse
    float maxSpeed = 0.0f; // km/h, its vehicle data's top speed
    std::string category;  // its vehicle data's category
    VisBaseEntity_cl* m_pOwner = nullptr;
    RouteSystem* m_pRouteSystem = nullptr;
    RouteLine* m_pRouteLine = nullptr;
    int m_iRouteIndex = 0;
};
