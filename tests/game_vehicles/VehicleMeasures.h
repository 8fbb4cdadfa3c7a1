// What the tests and the driving program read off a road vehicle on its wheels: the share of its
// load the front axle carries, its wheelbase, how far its body leans and where its centre of mass
// is.
#pragma once

#include "engine/base/VUnits.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXWheelShape.h"
#include "game/vehicles/road/VehicleEntity.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

// What the front wheels' springs carry and what all of them carry, newtons.
struct AxleLoads
{
    float front = 0.0f;
    float all = 0.0f;

    void Add(const VehicleEntity& vehicle)
    {
        for (const auto& pWheel : vehicle.m_Wheels) {
            vPhysXWheelContact contact;
            if (!pWheel->pShape || !pWheel->pShape->GetContact(contact))
                continue;
            all += contact.fContactForce;
            if (pWheel->localPosition[0] > 0.0f)
                front += contact.fContactForce;
        }
    }
    // Percent; -1 while no wheel touches the ground.
    float FrontShare() const { return all > 0.0f ? 100.0f * front / all : -1.0f; }
};

// Metres between the foremost and the rearmost wheel.
inline float Wheelbase(const VehicleEntity& vehicle)
{
    float fFront = 0.0f, fRear = 0.0f;
    for (const auto& pWheel : vehicle.m_Wheels) {
        fFront = std::max(fFront, pWheel->localPosition[0]);
        fRear = std::min(fRear, pWheel->localPosition[0]);
    }
    return VUnits::ToMetres(fFront - fRear);
}

// The share of full lock that steers the vehicle round a circle of that radius to the left, by
// its wheelbase.
inline float SteeringForCircle(const VehicleEntity& vehicle, float fLock, float fRadius)
{
    return fLock > 0.0f ? -std::atan(Wheelbase(vehicle) / fRadius) / fLock : 0.0f;
}

// Degrees the body leans to its right: how far its left side has risen.
inline float LeanToTheRight(const VehicleEntity& vehicle)
{
    float left[3];
    vehicle.GetRotationMatrix().GetColumn(1, left);
    return glm::degrees(std::asin(std::clamp(left[2], -1.0f, 1.0f)));
}

// Metres above the plane z = 0.
inline float CentreOfMassHeight(const VehicleEntity& vehicle)
{
    float local[3], world[3];
    vehicle.GetActor()->GetCMassLocalPosition(local);
    vehicle.GetRotationMatrix().Transform(local, world);
    return VUnits::ToMetres(world[2] + vehicle.GetPosition()[2]);
}
