/*
 * Turns the "cameras" section into view slots. SlotForType picks the slot for a camera element's
 * type, depending on which reader asks and how many chassis cameras came before, and ReadSlot then
 * copies that element's values into the slot. ReadLimits fills the limits that belong to the whole
 * camera rather than to one view. Nothing here counts the chassis cameras: the caller keeps that
 * number and passes it in.
 */
#include "game/vehicles/data/VehicleCameraSettings.h"

#include "engine/base/VStringUtil.h"

namespace {

using Reader = VehicleDefinitionFile::Reader;

// One bit per reader, so that a single table row can name several readers in its mask.
constexpr unsigned Bit(Reader reader)
{
    return 1u << unsigned(reader);
}

constexpr unsigned ALL_READERS = Bit(Reader::Road) | Bit(Reader::StreetCar) | Bit(Reader::CableCar);
constexpr const char* CHASSIS = "chassis";

struct SlotType
{
    const char* type;
    int slot;
    unsigned readers;
};

// Slot 2 is the orbit view: no camera element names it.
constexpr SlotType SLOT_TYPES[] = {
    {"cockpit", 0, ALL_READERS},
    {"cockpitBack", 1, ALL_READERS},
    {"ibis", 3, ALL_READERS},
    {"farebox", 4, ALL_READERS},
    {"leftMirror", 5, ALL_READERS},
    {"rightMirror", 6, ALL_READERS},
    {"brakeman", 7, Bit(Reader::CableCar)},
    {"armature", 8, Bit(Reader::Road)},
};

using Settings = VehicleDefinitionFile::FloatAttribute<VehicleCameraSettings>;
constexpr Settings LIMITS[] = {
    {"minDistance", &VehicleCameraSettings::minDistance},
    {"maxDistance", &VehicleCameraSettings::maxDistance},
    {"minHeight", &VehicleCameraSettings::minHeight},
    {"maxHeight", &VehicleCameraSettings::maxHeight},
    {"accelerationMultiplier", &VehicleCameraSettings::accelerationMultiplier},
    {"brakingMultiplier", &VehicleCameraSettings::brakingMultiplier},
    {"maxBrakingValue", &VehicleCameraSettings::maxBrakingValue},
};

} // namespace

bool VehicleCameraSettings::IsChassis(std::string_view type)
{
    return VStringUtil::EqualsNoCase(type, CHASSIS);
}

// Chassis cameras take consecutive slots from 9: with none read the result is 9, with ten read it
// is 19, and with eleven read slot 20 does not exist and the result is -1. bKnown stays true in
// that case, so a caller can tell a full table from an unknown type.
int VehicleCameraSettings::SlotForType(std::string_view type, Reader reader, int iChassisRead, bool& bKnown)
{
    bKnown = true;
    if (IsChassis(type)) {
        const int slot = FIRST_CHASSIS_SLOT + iChassisRead;
        return slot < SLOT_COUNT ? slot : -1;
    }
    // A row of another reader is passed over as if it were absent: "brakeman" in a road vehicle's
    // file ends at the cockpit slot with bKnown false.
    for (const SlotType& entry : SLOT_TYPES)
        if ((entry.readers & Bit(reader)) && VStringUtil::EqualsNoCase(type, entry.type))
            return entry.slot;
    bKnown = false;
    return COCKPIT_SLOT;
}

void VehicleCameraSettings::ReadLimits(TiXmlElement* pCameras)
{
    VehicleDefinitionFile::ReadFloats(pCameras, *this, LIMITS);
}

// iSlot is used as an index without a check, so the -1 of SlotForType must be sorted out before
// this call.
void VehicleCameraSettings::ReadSlot(TiXmlElement* pCamera, int iSlot)
{
    VehicleCameraSlot& slot = slots[iSlot];
    XMLHelper::Exchange_Float(pCamera, "maxPitch", slot.maxPitch, false);
    XMLHelper::Exchange_Float(pCamera, "maxYaw", slot.maxYaw, false);
    XMLHelper::Exchange_VString(pCamera, "name", slot.name, false);
    XMLHelper::Exchange_Bool(pCamera, "animate", slot.animate, false);
    XMLHelper::Exchange_Bool(pCamera, "lockMouse", slot.lockMouse, false);
}
