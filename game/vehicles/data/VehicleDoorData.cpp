/*
 * Fills a door record from its "data" element and maps the group text to a GROUP constant. Absent
 * attributes leave their fields alone, but the group is worked out afresh on each read. The floor
 * values come last because helperFloor decides whether they are read.
 */
#include "game/vehicles/data/VehicleDoorData.h"

#include "engine/base/VStringUtil.h"
#include "game/vehicles/data/VehicleDefinitionFile.h"

int VehicleDoorData::GroupFromText(const std::string& text, GroupRule rule)
{
    if (VStringUtil::EqualsNoCase(text, "front"))
        return GROUP_FRONT;
    if (rule == GroupRule::FrontOrBack || VStringUtil::EqualsNoCase(text, "back"))
        return GROUP_BACK;
    return GROUP_NONE;
}

void VehicleDoorData::Read(TiXmlElement* pData, GroupRule rule)
{
    XMLHelper::Exchange_VString(pData, "name", name, false);
    XMLHelper::Exchange_VString(pData, "openingSound", openingSound, false);
    XMLHelper::Exchange_VString(pData, "closingSound", closingSound, false);
    XMLHelper::Exchange_VString(pData, "pushingSound", pushingSound, false);
    XMLHelper::Exchange_Float(pData, "minSoundDistance", minSoundDistance, false);
    XMLHelper::Exchange_Float(pData, "maxSoundDistance", maxSoundDistance, false);
    // Seeded with the current speeds and copied back only when the pair reads, so both change
    // together.
    float speeds[2] = {openSpeed, closeSpeed};
    if (XMLHelper::Exchange_Floats(pData, "animscale", speeds, 2, false)) {
        openSpeed = speeds[0];
        closeSpeed = speeds[1];
    }
    XMLHelper::Exchange_Bool(pData, "initialOpen", initialOpen, false);
    XMLHelper::Exchange_Bool(pData, "passengersIn", passengersIn, false);
    XMLHelper::Exchange_Bool(pData, "passengersOut", passengersOut, false);
    // A missing group gives empty text, which becomes GROUP_BACK under FrontOrBack and GROUP_NONE
    // otherwise.
    group = GroupFromText(VehicleDefinitionFile::Text(pData, "group"), rule);
    XMLHelper::Exchange_Bool(pData, "helperFloor", helperFloor, false);
    if (!helperFloor)
        return;
    // Three numbers are read, so each array's fourth element keeps its 1.
    XMLHelper::Exchange_Floats(pData, "floorSize", floorSize, 3, false);
    XMLHelper::Exchange_Floats(pData, "floorPosition", floorPosition, 3, false);
    XMLHelper::Exchange_Floats(pData, "floorRotation", floorRotation, 3, false);
}
