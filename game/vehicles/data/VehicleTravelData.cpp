/*
 * Fills the fields of a travel record from XML attributes; the constructor's argument names the
 * extent's attribute, the other five names are fixed, and all are read as optional.
 */
#include "game/vehicles/data/VehicleTravelData.h"

#include "engine/base/XMLHelper.h"

void VehicleTravelData::Read(TiXmlElement* pData)
{
    XMLHelper::Exchange_Float(pData, m_szExtentAttribute, extent, false);
    XMLHelper::Exchange_Float(pData, "speed", speed, false);
    XMLHelper::Exchange_VString(pData, "downSound", downSound, false);
    XMLHelper::Exchange_VString(pData, "upSound", upSound, false);
    XMLHelper::Exchange_Float(pData, "minSoundDistance", minSoundDistance, false);
    XMLHelper::Exchange_Float(pData, "maxSoundDistance", maxSoundDistance, false);
}
