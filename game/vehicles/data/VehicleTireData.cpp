/*
 * Reads one wheel from its "tire" element, using tables that pair attribute names with flag bits
 * or float fields. Numbers in FLOATS are stored as read, while those in RANGED are checked by the
 * definition file, which supplies the owner and path for its warnings. A new float therefore needs
 * a field and a row in just one of the two tables.
 */
#include "game/vehicles/data/VehicleTireData.h"

#include "game/vehicles/data/VehicleDefinitionFile.h"

namespace {

struct FlagAttribute
{
    const char* name;
    int flag;
};

// Each row ties a boolean attribute to its own bit, so the order of rows does not affect the
// result.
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

// As tires of city vehicles are: a wheel of 10 to 100 cm radius, up to a metre of travel, a
// lorry's spring and damper many times over, a grip of up to twice the load (a racing tire's is
// 1.7), and up to ten times the vehicle's brake force on the wheel.
using RangedTire = VehicleDefinitionFile::RangedFloat<VehicleTireData>;
// A rejected value keeps the field's current one, which need not lie in the range itself: a radius
// of 250 on a fresh record leaves 0, though the least accepted is about 10.
constexpr RangedTire RANGED[] = {
    {"radius", &VehicleTireData::radius, VehicleDefinitionFile::LEAST_WHEEL_RADIUS,
     VehicleDefinitionFile::MOST_WHEEL_RADIUS},
    {"suspension", &VehicleTireData::suspension, 0.0f, 100.0f},
    {"springRestitution", &VehicleTireData::springRestitution, 0.0f, 1e7f},
    {"springDamping", &VehicleTireData::springDamping, 0.0f, 1e6f},
    {"frontFriction", &VehicleTireData::frontFriction, 0.0f, 2.0f},
    {"sideFriction", &VehicleTireData::sideFriction, 0.0f, 2.0f},
    {"maxBrakeForce", &VehicleTireData::maxBrakeForce, 0.0f, 10.0f},
};

} // namespace

void VehicleTireData::Read(const VehicleDefinitionFile& file, TiXmlElement* pTire)
{
    XMLHelper::Exchange_VString(pTire, "name", name, false);
    for (const FlagAttribute& attribute : FLAGS) {
        // Declared inside the loop so that one attribute's true cannot carry over to the next.
        bool bSet = false;
        // Bits are only added: canTorque and canSteer both true give 0x4 | 0x2 = 0x6, and a false
        // attribute does not clear a bit already set.
        if (XMLHelper::Exchange_Bool(pTire, attribute.name, bSet, false) && bSet)
            flags |= attribute.flag;
    }
    XMLHelper::Exchange_Int(pTire, "approximation", approximation, false);
    VehicleDefinitionFile::ReadFloats(pTire, *this, FLOATS);
    file.ReadFloatsInRange(pTire, *this, RANGED);
}
