#include "game/vehicles/data/VehicleTireData.h"

#include "game/vehicles/data/VehicleDefinitionFile.h"

namespace {

struct FlagAttribute
{
    const char* name;
    int flag;
};

constexpr FlagAttribute FLAGS[] = {
    {"canTorque", VehicleTireData::FLAG_TORQUE},
    {"canBrake", VehicleTireData::FLAG_BRAKE},
    {"canSteer", VehicleTireData::FLAG_STEER},
    {"canReverseSteer", VehicleTireData::FLAG_REVERSE_STEER},
};

using Tire = VehicleDefinitionFile::FloatAttribute<VehicleTireData>;
constexpr Tire FLOATS[] = {
    {"inverseMass", &VehicleTireData::inverseMass},
    {"width", &VehicleTireData::width},
    {"springBias", &VehicleTireData::springBias},
    {"frontFriction", &VehicleTireData::frontFriction},
    {"sideFriction", &VehicleTireData::sideFriction},
    {"maxBrakeForce", &VehicleTireData::maxBrakeForce},
    {"lateralForceExtremumValue", &VehicleTireData::lateralForceExtremumValue},
    {"lateralForceExtremumSlip", &VehicleTireData::lateralForceExtremumSlip},
    {"lateralForceAsymptoteValue", &VehicleTireData::lateralForceAsymptoteValue},
    {"lateralForceAsymptoteSlip", &VehicleTireData::lateralForceAsymptoteSlip},
    {"lateralForceStiffnessFactor", &VehicleTireData::lateralForceStiffnessFactor},
    {"longitudalForceExtremumValue", &VehicleTireData::longitudalForceExtremumValue},
    {"longitudalForceExtremumSlip", &VehicleTireData::longitudalForceExtremumSlip},
    {"longitudalForceAsymptoteValue", &VehicleTireData::longitudalForceAsymptoteValue},
    {"longitudalForceAsymptoteSlip", &VehicleTireData::longitudalForceAsymptoteSlip},
    {"longitudalForceStiffnessFactor", &VehicleTireData::longitudalForceStiffnessFactor},
};

// As tires of city vehicles are: a wheel of 10 to 100 cm radius, up to a metre of travel, and a
// lorry's spring and damper many times over.
using RangedTire = VehicleDefinitionFile::RangedFloat<VehicleTireData>;
constexpr RangedTire RANGED[] = {
    {"radius", &VehicleTireData::radius, 10.0f, 100.0f},
    {"suspension", &VehicleTireData::suspension, 0.0f, 100.0f},
    {"springRestitution", &VehicleTireData::springRestitution, 0.0f, 1e7f},
    {"springDamping", &VehicleTireData::springDamping, 0.0f, 1e6f},
};

} // namespace

void VehicleTireData::Read(const VehicleDefinitionFile& file, TiXmlElement* pTire)
{
    XMLHelper::Exchange_VString(pTire, "name", name, false);
    for (const FlagAttribute& attribute : FLAGS) {
        bool bSet = false;
        if (XMLHelper::Exchange_Bool(pTire, attribute.name, bSet, false) && bSet)
            flags |= attribute.flag;
    }
    XMLHelper::Exchange_Int(pTire, "approximation", approximation, false);
    VehicleDefinitionFile::ReadFloats(pTire, *this, FLOATS);
    file.ReadFloatsInRange(pTire, *this, RANGED);
}
