/*
 * Holds one table of component names per reader and the functions that make the records behind
 * them. A reader finds a name with Find in its own table and calls the entry's take, which gets a
 * record from the type's pool and, for kinds with attributes, lets the record read them from the
 * element. The pool owns the records; the tables are constant and hold no state.
 */
#include "game/vehicles/data/VehicleComponentKind.h"

#include "engine/base/VStringUtil.h"
#include "game/vehicles/data/VehicleComponentPool.h"
#include "game/vehicles/data/VehicleDoorData.h"
#include "game/vehicles/data/VehicleDriverDisplayData.h"
#include "game/vehicles/data/VehicleIBISData.h"
#include "game/vehicles/data/VehicleKneelingData.h"
#include "game/vehicles/data/VehicleLiftingData.h"
#include "game/vehicles/data/VehicleMatrixDisplayData.h"

namespace {

using Data = VehicleComponentData;

// Kinds whose attributes are not read yet: the bare record with the tag.
template <uint32_t TAG> Data& TakeTagged(VehicleComponentPool& pool, TiXmlElement*)
{
    // The pool matches spare records by class and tag. All bare kinds share one class, so the tag
    // alone keeps a wiper's record from coming back as a mirror's after a reload.
    return pool.Take<Data>(TAG);
}

// The rule is a template argument, not a parameter, so that each instance has the plain signature
// of VehicleComponentKind::take and its address fits in a table.
template <VehicleDoorData::GroupRule RULE> Data& TakeDoor(VehicleComponentPool& pool, TiXmlElement* pData)
{
    VehicleDoorData& door = pool.Take<VehicleDoorData>();
    door.Read(pData, RULE);
    return door;
}

// Kinds whose record reads its own attributes.
template <class T> Data& TakeRead(VehicleComponentPool& pool, TiXmlElement* pData)
{
    // Take hands out the record at its construction values even when it is a reused one, so an
    // attribute that has gone from the file does not keep its value from the earlier load.
    T& record = pool.Take<T>();
    record.Read(pData);
    return record;
}

// Road vehicles and streetcars share this door rule; the cable car's has no "none" case.
constexpr auto ROAD_DOOR = &TakeDoor<VehicleDoorData::GroupRule::FrontBackOrNone>;
constexpr auto CABLE_CAR_DOOR = &TakeDoor<VehicleDoorData::GroupRule::FrontOrBack>;

constexpr VehicleComponentKind ROAD[] = {
    {"bowCollector", &TakeTagged<Data::TAG_BOW_COLLECTOR>},
    {"kneeling", &TakeRead<VehicleKneelingData>},
    {"lifting", &TakeRead<VehicleLiftingData>},
    {"door", ROAD_DOOR},
    {"driverwindow", &TakeTagged<Data::TAG_DRIVER_WINDOW>},
    {"enginecover", &TakeTagged<Data::TAG_ENGINE_COVER>},
    {"matrixdisplay", &TakeRead<VehicleMatrixDisplayData>},
    {"wiper", &TakeTagged<Data::TAG_WIPER>},
    {"mirror", &TakeTagged<Data::TAG_MIRROR>},
    {"indicator", &TakeTagged<Data::TAG_INDICATOR>},
    {"light", &TakeTagged<Data::TAG_LIGHT>},
    {"hazardLight", &TakeTagged<Data::TAG_HAZARD_LIGHT>},
    {"stopsign", &TakeTagged<Data::TAG_STOP_SIGN>},
    {"signalLight", &TakeTagged<Data::TAG_SIGNAL_LIGHT>},
    {"IBIS", &TakeRead<VehicleIBISData>},
    {"fareBox", &TakeTagged<Data::TAG_FARE_BOX>},
    {"exhaustgas", &TakeTagged<Data::TAG_EXHAUST_GAS>},
    {"driverdisplay", &TakeRead<VehicleDriverDisplayData>},
};

// A kind missing from a table is unknown to that reader: "kneeling" is found in ROAD, but Find
// returns null for it here.
constexpr VehicleComponentKind STREET_CAR[] = {
    {"bowCollector", &TakeTagged<Data::TAG_BOW_COLLECTOR>},
    {"door", ROAD_DOOR},
    {"wiper", &TakeTagged<Data::TAG_WIPER>},
    {"mirror", &TakeTagged<Data::TAG_MIRROR>},
    {"light", &TakeTagged<Data::TAG_LIGHT>},
    {"IBIS", &TakeRead<VehicleIBISData>},
    {"fareBox", &TakeTagged<Data::TAG_FARE_BOX>},
};

constexpr VehicleComponentKind CABLE_CAR[] = {
    {"door", CABLE_CAR_DOOR},
    {"wiper", &TakeTagged<Data::TAG_WIPER>},
    {"mirror", &TakeTagged<Data::TAG_MIRROR>},
    {"light", &TakeTagged<Data::TAG_LIGHT>},
};

} // namespace

std::span<const VehicleComponentKind> VehicleComponentKind::Road()
{
    return ROAD;
}

std::span<const VehicleComponentKind> VehicleComponentKind::StreetCar()
{
    return STREET_CAR;
}

std::span<const VehicleComponentKind> VehicleComponentKind::CableCar()
{
    return CABLE_CAR;
}

// The result points into the table passed in, so it lives as long as that table does; for the
// three tables above that is the whole run. An unknown name gives null, which the caller has to
// test before using take.
const VehicleComponentKind* VehicleComponentKind::Find(std::span<const VehicleComponentKind> kinds,
                                                       std::string_view name)
{
    for (const VehicleComponentKind& kind : kinds)
        if (VStringUtil::EqualsNoCase(name, kind.name))
            return &kind;
    return nullptr;
}
