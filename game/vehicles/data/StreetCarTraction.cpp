/*
 * Reads one notch and converts its speed on the way in.
 */
#include "game/vehicles/data/StreetCarTraction.h"

#include "engine/base/VUnits.h"
#include "engine/base/XMLHelper.h"

void StreetCarTraction::Read(TiXmlElement* pTraction)
{
    XMLHelper::Exchange_Float(pTraction, "maxForce", maxForce, false);
    float fKmh = 0.0f;
    // Converted only if a speed was read, so 36 km/h becomes 10 m/s and otherwise the present
    // value stays.
    if (XMLHelper::Exchange_Float(pTraction, "maxSpeed", fKmh, false))
        maxSpeed = VUnits::KmhToMetresPerSecond(fKmh);
    XMLHelper::Exchange_Float(pTraction, "acceleration", acceleration, false);
    XMLHelper::Exchange_Float(pTraction, "bypass", bypass, false);
}
