/*
 * Copies the four texts of the IBIS device into its record as they stand, without checking that
 * they name anything.
 */
#include "game/vehicles/data/VehicleIBISData.h"

#include "engine/base/XMLHelper.h"

void VehicleIBISData::Read(TiXmlElement* pData)
{
    XMLHelper::Exchange_VString(pData, "name", name, false);
    XMLHelper::Exchange_VString(pData, "surface", surface, false);
    XMLHelper::Exchange_VString(pData, "dialog", dialog, false);
    XMLHelper::Exchange_VString(pData, "camera", camera, false);
}
