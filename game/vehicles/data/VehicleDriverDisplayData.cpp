/*
 * Copies the driver display's attributes into its record, walking TEXTURES for the pictures, so a
 * new picture needs a row there, not another call here.
 */
#include "game/vehicles/data/VehicleDriverDisplayData.h"

#include "engine/base/XMLHelper.h"

void VehicleDriverDisplayData::Read(TiXmlElement* pData)
{
    XMLHelper::Exchange_VString(pData, "entity", entity, false);
    XMLHelper::Exchange_VString(pData, "surface", surface, false);
    for (const TextureAttribute& texture : TEXTURES)
        XMLHelper::Exchange_VString(pData, texture.name, this->*texture.field, false);
    XMLHelper::Exchange_Float(pData, "minPressure", minPressure, false);
}
