// One wheel of a road vehicle: its physics wheel shape, the visible wheel object that follows it,
// and the tire's values it was made from. The road vehicle owns the records of its own and its
// trailer's wheels; the shapes belong to the actors.
#pragma once

#include "engine/core/VisMatrix3x3.h"

class VehicleEntity;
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
    float fRadius = 0.0f;
    float fInverseMass = 0.0f; // of the axle, per kilogram: its inertia is radius^2 / it
    float fWidth = 0.0f;
    float fSuspension = 0.0f;
    float fSpringRestitution = 0.0f;
    float fSpringDamping = 0.0f;
    float fSpringBias = 0.0f;
    float fMaxBrakeForce = 0.0f;
    float fSideFriction = 0.0f;
    float fFrontFriction = 0.0f;
    int iApproximation = 0;
    int iFlags = 0;
    VehicleEntity* pVehicle = nullptr;
    VisObject3D_cl* pWheelObject = nullptr; // the prefab's
};
