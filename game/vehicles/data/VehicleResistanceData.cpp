/*
 * Supplies rolling and air resistance figures for road vehicles in two steps. OfKind picks a
 * complete set by category, and Read then lays the definition's own attributes over it. That order
 * matters, because Read keeps whatever figure is already in the record when an attribute is absent
 * or unusable.
 */
#include "game/vehicles/data/VehicleResistanceData.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>

namespace {

// Coefficients of rolling resistance, drag coefficients and frontal areas (m^2) as measured on
// such vehicles: a city bus on its wide tires, a pickup and a van's tall, bluff fronts, a saloon,
// a lorry.
constexpr VehicleResistanceData BUS{0.010f, 0.7f, 7.5f};
// These initialisers are positional and all floats, so reordering the fields of
// VehicleResistanceData would silently swap the figures.
constexpr VehicleResistanceData LIGHT_TRUCK{0.012f, 0.45f, 3.0f};
constexpr VehicleResistanceData CAR{0.011f, 0.32f, 2.2f};
constexpr VehicleResistanceData TRUCK{0.007f, 0.8f, 9.0f};

struct Kind
{
    const char* category;
    VehicleResistanceData figures;
};
constexpr Kind KINDS[] = {
    {"BUS", BUS},
    {"ARTICULATED_BUS", BUS},
    {"NOVA_BUS", BUS},
    {"SIGHTSEEING_BUS", BUS},
    {"SCHOOLBUS", BUS},
    {"TROLLEY_BUS", BUS},
    {"TROLLEY_ARTICULATED_BUS", BUS},
    {"PICKUP", LIGHT_TRUCK},
    {"VAN", LIGHT_TRUCK},
    {"CAR", CAR},
    {"SERVICE_CAR", CAR},
};

struct Attribute
{
    const char* name;
    float VehicleResistanceData::*field;
};
constexpr Attribute ATTRIBUTES[] = {
    {"rollingResistance", &VehicleResistanceData::rollingResistance},
    {"dragCoefficient", &VehicleResistanceData::dragCoefficient},
    {"frontalArea", &VehicleResistanceData::frontalArea},
};

} // namespace

VehicleResistanceData VehicleResistanceData::OfKind(const std::string& category, bool bTruck)
{
    // Tested before the table, so a truck whose category is "VAN" still gets 0.8 as its drag
    // coefficient, not 0.45.
    if (bTruck)
        return TRUCK;
    // The comparison is case-sensitive: "bus" matches no row and falls back to CAR.
    const auto kind = std::find_if(std::begin(KINDS), std::end(KINDS),
                                   [&](const Kind& k) { return category == k.category; });
    return kind == std::end(KINDS) ? CAR : kind->figures;
}

void VehicleResistanceData::Read(TiXmlElement* pResistance, const char* szOwner, const std::string& path)
{
    if (!pResistance)
        return;
    for (const Attribute& attribute : ATTRIBUTES) {
        // The raw text is fetched first to tell an absent attribute, skipped silently, from an
        // unusable one, which is warned about and quoted.
        const char* szText = pResistance->Attribute(attribute.name);
        if (!szText)
            continue;
        float fValue = 0.0f;
        // A frontalArea of -1 on a bus fails here and leaves 7.5; 0 is accepted.
        if (XMLHelper::Exchange_Float(pResistance, attribute.name, fValue, false) && fValue >= 0.0f) {
            this->*attribute.field = fValue;
            continue;
        }
        VMessageLog::Warning("%s - resistance %s \"%s\" is not a number of 0 or more, %g is used: %s",
                             szOwner, attribute.name, szText, double(this->*attribute.field), path.c_str());
    }
}
