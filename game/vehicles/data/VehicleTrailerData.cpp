#include "game/vehicles/data/VehicleTrailerData.h"

#include "game/vehicles/data/VehicleDefinitionFile.h"

namespace {

using Trailer = VehicleDefinitionFile::FloatAttribute<VehicleTrailerData>;
constexpr Trailer JOINT[] = {
    {"minTwistAngle", &VehicleTrailerData::minTwistAngle},
    {"maxTwistAngle", &VehicleTrailerData::maxTwistAngle},
    {"maxSwingAngle", &VehicleTrailerData::maxSwingAngle},
    {"swingSpring", &VehicleTrailerData::swingSpring},
    {"swingDamper", &VehicleTrailerData::swingDamper},
};

} // namespace

void VehicleTrailerData::Read(TiXmlElement* pArticulated)
{
    XMLHelper::Exchange_VString(pArticulated, "configName", configName, false);
    XMLHelper::Exchange_VString(pArticulated, "trailerName", trailerName, false);
    XMLHelper::Exchange_VString(pArticulated, "collarName", collarName, false);
    XMLHelper::Exchange_Float(pArticulated, "trailerMass", trailerMass, false);
    XMLHelper::Exchange_Floats(pArticulated, "massCenterOffset", massCenterOffset, 3, false);
    XMLHelper::Exchange_Int(pArticulated, "boneCount", boneCount, false);
    XMLHelper::Exchange_Floats(pArticulated, "anchor", anchor, 3, false);
    XMLHelper::Exchange_Floats(pArticulated, "axis", axis, 3, false);
    XMLHelper::Exchange_Floats(pArticulated, "swingAxis", swingAxis, 3, false);
    VehicleDefinitionFile::ReadFloats(pArticulated, *this, JOINT);
}
