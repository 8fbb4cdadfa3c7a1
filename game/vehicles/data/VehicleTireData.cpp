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
    {"radius", &VehicleTireData::radius},
    {"suspension", &VehicleTireData::suspension},
    {"springRestitution", &VehicleTireData::springRestitution},
    {"springDamping", &VehicleTireData::springDamping},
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

} // namespace

void VehicleTireData::Read(TiXmlElement* pTire)
{
    XMLHelper::Exchange_VString(pTire, "name", name, false);
    for (const FlagAttribute& attribute : FLAGS) {
        bool bSet = false;
        if (XMLHelper::Exchange_Bool(pTire, attribute.name, bSet, false) && bSet)
            flags |= attribute.flag;
    }
    XMLHelper::Exchange_Int(pTire, "approximation", approximation, false);
    VehicleDefinitionFile::ReadFloats(pTire, *this, FLOATS);
}
