// One wheel of a road vehicle: its physics wheel shape, the visible wheel object that follows it,
// and the tire of the definition it was made from. The road vehicle owns the records of its own and
// its trailer's wheels; the shapes belong to the actors.
#pragma once

#include "engine/core/VisMatrix3x3.h"

class VehicleEntity;
struct VehicleTireData;
class VisObject3D_cl;
class vPhysXWheelShape;

struct WheelShapeData
{
    static constexpr int FLAG_STEER = 0x1;
    static constexpr int FLAG_BRAKE = 0x4;
    static constexpr int FLAG_TORQUE = 0x8;
    static constexpr int FLAG_REVERSE_STEER = 0x10;
    // Always set, never tested.
    static constexpr int FLAGS_ALWAYS = 0x300;

    vPhysXWheelShape* pShape = nullptr; // the actor's
    VisMatrix3x3 globalRotation;
    float globalPosition[3] = {0, 0, 0};
    float fRollAngle = 0.0f; // radians, within plus or minus a full turn
    float localPosition[4] = {0, 0, 0, 1};
    float posePosition[3] = {0, 0, 0};
    // The definition's, which outlives the vehicle; a reload of the type's data while the vehicle
    // lives would have to make its wheels again.
    const VehicleTireData* pTire = nullptr;
    int iFlags = 0;
    VehicleEntity* pVehicle = nullptr;
    VisObject3D_cl* pWheelObject = nullptr; // the prefab's
};
