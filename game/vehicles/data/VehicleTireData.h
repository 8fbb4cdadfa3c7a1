// One wheel of a road vehicle type: its node, what it does (driven, braked, steered) and the
// suspension and tire-force values of the physics wheel.
#pragma once

#include <string>

class TiXmlElement;
class VehicleDefinitionFile;

struct VehicleTireData
{
    static constexpr int FLAG_BRAKE = 0x1;
    static constexpr int FLAG_STEER = 0x2;
    static constexpr int FLAG_TORQUE = 0x4;
    static constexpr int FLAG_REVERSE_STEER = 0x8;

    std::string name; // the wheel node
    int flags = 0;
    int approximation = 0;
    float inverseMass = 0.0f;
    float width = 0.0f;
    float radius = 0.0f;
    float suspension = 0.0f;
    float springRestitution = 0.0f;
    float springDamping = 0.0f;
    float springBias = 0.0f;
    float frontFriction = 0.0f;
    float sideFriction = 0.0f;
    float maxBrakeForce = 0.0f;
    float lateralForceExtremumValue = 0.0f;
    float lateralForceExtremumSlip = 0.0f;
    float lateralForceAsymptoteValue = 0.0f;
    float lateralForceAsymptoteSlip = 0.0f;
    float lateralForceStiffnessFactor = 0.0f;
    float longitudalForceExtremumValue = 0.0f;
    float longitudalForceExtremumSlip = 0.0f;
    float longitudalForceAsymptoteValue = 0.0f;
    float longitudalForceAsymptoteSlip = 0.0f;
    float longitudalForceStiffnessFactor = 0.0f;

    bool operator==(const VehicleTireData&) const = default;

    // One "tire" element; a flag's bool adds its bit when true.
    void Read(const VehicleDefinitionFile& file, TiXmlElement* pTire);
};
