#include "game/vehicles/data/VehicleTrailerData.h"

#include "game/vehicles/data/VehicleDefinitionFile.h"

namespace {

// The joint of an articulated bus or a lorry's trailer: it turns up to a right angle either way
// (a bus's about 45 degrees), pitches up to 45 degrees (a bus's 6 to 8), and its spring and
// damper are a lorry's suspension's many times over. Axes are directions, each part at most 1.
using Trailer = VehicleDefinitionFile::RangedFloat<VehicleTrailerData>;
constexpr Trailer JOINT[] = {
    {"trailerMass", &VehicleTrailerData::trailerMass, VehicleDefinitionFile::LEAST_MASS,
     VehicleDefinitionFile::MOST_MASS},
    {"minTwistAngle", &VehicleTrailerData::minTwistAngle, -90.0f, 90.0f},
    {"maxTwistAngle", &VehicleTrailerData::maxTwistAngle, -90.0f, 90.0f},
    {"maxSwingAngle", &VehicleTrailerData::maxSwingAngle, 0.0f, 45.0f},
    {"swingSpring", &VehicleTrailerData::swingSpring, 0.0f, 1e7f},
    {"swingDamper", &VehicleTrailerData::swingDamper, 0.0f, 1e6f},
};
constexpr float DIRECTION[][2] = {{-1.0f, 1.0f}};

} // namespace

void VehicleTrailerData::Read(const VehicleDefinitionFile& file, TiXmlElement* pArticulated)
{
    XMLHelper::Exchange_VString(pArticulated, "configName", configName, false);
    XMLHelper::Exchange_VString(pArticulated, "trailerName", trailerName, false);
    XMLHelper::Exchange_VString(pArticulated, "collarName", collarName, false);
    file.ReadListInRange(pArticulated, "massCenterOffset", massCenterOffset, 3,
                         VehicleDefinitionFile::BODY_POINT, 1);
    XMLHelper::Exchange_Int(pArticulated, "boneCount", boneCount, false);
    file.ReadListInRange(pArticulated, "anchor", anchor, 3, VehicleDefinitionFile::BODY_POINT, 1);
    file.ReadListInRange(pArticulated, "axis", axis, 3, DIRECTION, 1);
    file.ReadListInRange(pArticulated, "swingAxis", swingAxis, 3, DIRECTION, 1);
    file.ReadFloatsInRange(pArticulated, *this, JOINT);
}
