/*
 * Reads the parts of a definition file that describe the bogies, the offsets and the wheels. A
 * bogie is read from its own section, the rest from the general section.
 */
#include "game/vehicles/data/RailVehicleFields.h"

#include "engine/base/XMLHelper.h"
#include "game/vehicles/data/VehicleDefinitionFile.h"

void RailBogie::Read(TiXmlElement* pBogie)
{
    XMLHelper::Exchange_VString(pBogie, "name", name, false);
    XMLHelper::Exchange_VString(pBogie, "frontAxisName", frontAxisName, false);
    XMLHelper::Exchange_VString(pBogie, "rearAxisName", rearAxisName, false);
    // Three numbers are read into four: the last component keeps the 1 it was initialised with.
    XMLHelper::Exchange_Floats(pBogie, "position", position, 3, false);
    XMLHelper::Exchange_Floats(pBogie, "frontAxisPos", frontAxisPos, 3, false);
    XMLHelper::Exchange_Floats(pBogie, "rearAxisPos", rearAxisPos, 3, false);
}

void RailVehicleFields::ReadGeneralData(const VehicleDefinitionFile& file, TiXmlElement* pGeneralData)
{
    XMLHelper::Exchange_Floats(pGeneralData, "bogieOffset", bogieOffset, 3, false);
    XMLHelper::Exchange_Floats(pGeneralData, "wagonOffset", wagonOffset, 3, false);
    // Unlike the offsets, the radius is read with a least and a greatest value.
    file.ReadInRange(pGeneralData, "wheelRadius", wheelRadius, VehicleDefinitionFile::LEAST_WHEEL_RADIUS,
                     VehicleDefinitionFile::MOST_WHEEL_RADIUS);
}
