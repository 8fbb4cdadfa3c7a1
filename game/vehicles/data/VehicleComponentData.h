// What a vehicle type's definition file says about one of its components. The type's data owns the
// records and every vehicle of the type reads them through its components; other subsystems find
// components by these tags. Kinds with attributes derive from it, the others are this bare record.
#pragma once

#include "engine/base/VFourCC.h"

#include <cstdint>

class VehicleComponentData
{
public:
    static constexpr uint32_t TAG_DOOR = VFourCC("DOOR");
    static constexpr uint32_t TAG_KNEELING = VFourCC("KNEL");
    static constexpr uint32_t TAG_LIFTING = VFourCC("LIFT");
    static constexpr uint32_t TAG_LIGHT = VFourCC("LIGH");
    static constexpr uint32_t TAG_INDICATOR = VFourCC("INDC");
    static constexpr uint32_t TAG_HAZARD_LIGHT = VFourCC("HAZL");
    static constexpr uint32_t TAG_SIGNAL_LIGHT = VFourCC("WARN");
    static constexpr uint32_t TAG_WIPER = VFourCC("WIPR");
    static constexpr uint32_t TAG_MIRROR = VFourCC("MIRR");
    static constexpr uint32_t TAG_DRIVER_WINDOW = VFourCC("DWIN");
    static constexpr uint32_t TAG_ENGINE_COVER = VFourCC("ECOV");
    static constexpr uint32_t TAG_STOP_SIGN = VFourCC("STOP");
    static constexpr uint32_t TAG_BOW_COLLECTOR = VFourCC("BOWC");
    static constexpr uint32_t TAG_MATRIX_DISPLAY = VFourCC("MATR");
    static constexpr uint32_t TAG_DRIVER_DISPLAY = VFourCC("DISP");
    static constexpr uint32_t TAG_IBIS = VFourCC("IBIS");
    static constexpr uint32_t TAG_FARE_BOX = VFourCC("FARE");
    static constexpr uint32_t TAG_EXHAUST_GAS = VFourCC("EXHG");

    explicit VehicleComponentData(uint32_t iTag) : tag(iTag) {}
    virtual ~VehicleComponentData() = default;
    // A reloaded type refills its records in place, by assignment of the kind's own class.
    VehicleComponentData(const VehicleComponentData&) = default;
    VehicleComponentData& operator=(const VehicleComponentData&) = default;

    uint32_t tag;
};
