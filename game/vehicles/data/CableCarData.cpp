/*
 * Loads a cable car's definition file into its record. Load opens the file once and passes its
 * sections to the shared readers of the base and rail records and to the readers here for the grip
 * lever and the brakes. Unload puts the fields back to their construction values. Call it before
 * loading the same record again, because Load clears neither the component list nor the brakes'
 * present flags.
 */
#include "game/vehicles/data/CableCarData.h"

#include "game/vehicles/data/VehicleComponentKind.h"

namespace {

constexpr const char* OWNER = "CableCarData";

// As long as the sounds array, with which Load passes it on for reading; keep the two in step when
// a type is added.
constexpr const char* SOUND_TYPES[CableCarDataFields::SOUND_COUNT] = {
    "brake",  "roll",   "curve",  "switch",       "departure",     "arrival",        "bell1x",
    "bell2x", "bell3x", "bell4x", "leverForward", "leverBackward", "crossCollision",
};

// In the order of CableCarDataFields::Brake.
constexpr const char* BRAKE_ELEMENTS[CableCarDataFields::BRAKE_COUNT] = {"railBrake", "slotBrake",
                                                                         "pedalBrake", "backBrake"};

// Besides the force and delay: a lever that turns less than half a turn either way, at up to
// 1000 degrees a second.
using Brake = VehicleDefinitionFile::RangedFloat<CableCarBrake>;
// Each row gives a name in the file, the member it fills, and the least and greatest value for it.
constexpr Brake BRAKE_FLOATS[] = {
    {"brakeForce", &CableCarBrake::brakeForce, 0.0f, RailVehicleFields::MOST_BRAKE_FORCE},
    {"brakeDelay", &CableCarBrake::brakeDelay, 0.0f, RailVehicleFields::MOST_BRAKE_DELAY},
    {"minLeverAngle", &CableCarBrake::minLeverAngle, -180.0f, 180.0f},
    {"maxLeverAngle", &CableCarBrake::maxLeverAngle, -180.0f, 180.0f},
    {"leverForwardSpeed", &CableCarBrake::leverForwardSpeed, 0.0f, 1000.0f},
    {"leverBackwardSpeed", &CableCarBrake::leverBackwardSpeed, 0.0f, 1000.0f},
};

} // namespace

std::span<const char* const> CableCarData::SoundTypes()
{
    return SOUND_TYPES;
}

CableCarData::CableCarData(std::string path) : VehicleBaseData(std::move(path)) {}

// The base leaves the cable car's own fields alone; they return to their construction values too.
void CableCarData::Unload()
{
    VehicleBaseData::Unload();
    // The cast limits the assignment to the cable car's part of the object, so the path and the
    // base's component pool are not touched.
    static_cast<CableCarDataFields&>(*this) = CableCarDataFields();
}

void CableCarData::Load()
{
    const VehicleDefinitionFile file(m_path, OWNER);
    ReadCommon(file);
    ReadGeneralData(file, file.Section("generalData"));
    ReadGripLever(file.Section("gripLever"));
    ReadBrakes(file, file.Section("brake"));
    XMLHelper::Exchange_Int(file.Section("passengers"), "maxPassengers", maxPassengers, false);
    ReadCameras(file, VehicleDefinitionFile::Reader::CableCar);
    ReadComponentsAndSounds(file, VehicleComponentKind::CableCar(), sounds, SOUND_TYPES);
}

void CableCarData::ReadGripLever(TiXmlElement* pGripLever)
{
    XMLHelper::Exchange_Int(pGripLever, "axis", axis, false);
    XMLHelper::Exchange_Floats(pGripLever, "angles", angles, 3, false);
    XMLHelper::Exchange_Float(pGripLever, "forwardSpeed", forwardSpeed, false);
    XMLHelper::Exchange_Float(pGripLever, "backwardSpeed", backwardSpeed, false);
}

void CableCarData::ReadBrakes(const VehicleDefinitionFile& file, TiXmlElement* pBrake)
{
    // A file without a brake section skips the loop, and each brake keeps present at false.
    for (int i = 0; pBrake && i < BRAKE_COUNT; ++i) {
        TiXmlElement* element = pBrake->FirstChildElement(BRAKE_ELEMENTS[i]);
        if (!element)
            continue;
        // The same index picks the element's name and the record, which is why the names must
        // follow the enum's order.
        CableCarBrake& brake = brakes[size_t(i)];
        // Set for the element alone, even if it gives no values, so a brake whose numbers are all
        // 0 can be told from one that the vehicle lacks.
        brake.present = true;
        file.ReadFloatsInRange(element, brake, BRAKE_FLOATS);
        XMLHelper::Exchange_Int(element, "leverAxis", brake.leverAxis, false);
    }
}
