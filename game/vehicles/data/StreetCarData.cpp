/*
 * Loads a streetcar's definition file into its record. Load opens the file once and hands each
 * section to a reader: the shared ones of the base and rail records for what other vehicles have
 * too, those here for the engine, its traction notches and the brake. Unload has to come before a
 * second Load, since tractions and components are appended to their lists.
 */
#include "game/vehicles/data/StreetCarData.h"

#include "game/vehicles/data/VehicleComponentKind.h"

namespace {

constexpr const char* OWNER = "StreetCarData";

// The names as the file spells them, "deccelerate" included; correcting one here would stop it
// from matching existing files.
constexpr const char* SOUND_TYPES[StreetCarDataFields::SOUND_COUNT] = {
    "dirswitch",  "airswitch",   "motoron", "motoroff",    "stand", "compressor", "engine",
    "accelerate", "deccelerate", "roll",    "ventilation", "horn",  "curve",
};

// Besides the force and delay: the brake controller's steps (a streetcar's has a handful), the
// cylinders' pressure in bar (a train's main reservoir holds 10), and the share of it that brakes.
using Ranged = VehicleDefinitionFile::RangedFloat<StreetCarDataFields>;
// Each row gives a name in the file, the member it fills, and the least and greatest value for it.
// Both pressure and controller values end at 20, the force and delay at the limits shared with the
// cable car.
constexpr Ranged BRAKE[] = {
    {"maxBrakeForce", &StreetCarDataFields::maxBrakeForce, 0.0f, RailVehicleFields::MOST_BRAKE_FORCE},
    {"brakeDelay", &StreetCarDataFields::brakeDelay, 0.0f, RailVehicleFields::MOST_BRAKE_DELAY},
    {"maxBrakeValue", &StreetCarDataFields::maxBrakeValue, 0.0f, 20.0f},
    {"fullBrakeValue", &StreetCarDataFields::fullBrakeValue, 0.0f, 20.0f},
    {"emergencyBrakeValue", &StreetCarDataFields::emergencyBrakeValue, 0.0f, 20.0f},
    {"maxBrakePressure", &StreetCarDataFields::maxBrakePressure, 0.0f, 20.0f},
    {"brakePressureRatio", &StreetCarDataFields::brakePressureRatio, 0.0f, 2.0f},
};

// Appends one notch for each entry visited, in that order, and lets the notch read itself. The
// forward and the backward list both go through here.
void ReadTractions(TiXmlElement* pList, std::vector<StreetCarTraction>& tractions)
{
    const int count = VehicleDefinitionFile::Count(pList, "numTractions");
    VehicleDefinitionFile::ForEachEntry(
        pList, "traction", count, [&](int, TiXmlElement* entry) { tractions.emplace_back().Read(entry); });
}

} // namespace

std::span<const char* const> StreetCarData::SoundTypes()
{
    return SOUND_TYPES;
}

StreetCarData::StreetCarData(std::string path) : VehicleBaseData(std::move(path)) {}

void StreetCarData::Unload()
{
    VehicleBaseData::Unload();
    // Replaces only the streetcar's part of the object, which also empties both traction lists,
    // the bogies and the sounds.
    static_cast<StreetCarDataFields&>(*this) = StreetCarDataFields();
}

void StreetCarData::Load()
{
    const VehicleDefinitionFile file(m_path, OWNER);
    ReadCommon(file);
    ReadGeneralData(file, file.Section("generalData"));
    // The bogies have sections of their own and are not part of the general data that the rail
    // record reads.
    frontBogie.Read(file.Section("frontbogie"));
    rearBogie.Read(file.Section("rearbogie"));
    ReadEngine(file.Section("engine"));
    ReadBrake(file, file.Section("brake"));
    XMLHelper::Exchange_Int(file.Section("passengers"), "maxPassengers", maxPassengers, false);
    ReadCameras(file, VehicleDefinitionFile::Reader::StreetCar);
    ReadComponentsAndSounds(file, VehicleComponentKind::StreetCar(), sounds, SOUND_TYPES);
}

void StreetCarData::ReadEngine(TiXmlElement* pEngine)
{
    // The engine's values lie one level deeper, in child elements, so the section is needed before
    // they can be looked up. Without it both traction lists stay as they are.
    if (!pEngine)
        return;
    TiXmlElement* general = pEngine->FirstChildElement("general");
    XMLHelper::Exchange_Float(general, "maxEngine", maxEngine, false);
    // Not one of the streetcar's own fields: it comes from the base record, though it is read from
    // the engine section here.
    XMLHelper::Exchange_Float(general, "maxSpeed", maxSpeed, false);
    XMLHelper::Exchange_Bool(general, "automaticTraction", automaticTraction, false);
    XMLHelper::Exchange_Float(general, "motorBrakeMultiplier", motorBrakeMultiplier, false);
    ReadTractions(pEngine->FirstChildElement("forwardTractions"), forwardTractions);
    ReadTractions(pEngine->FirstChildElement("backwardTractions"), backwardTractions);
}

void StreetCarData::ReadBrake(const VehicleDefinitionFile& file, TiXmlElement* pBrake)
{
    XMLHelper::Exchange_Bool(pBrake, "adjustable", adjustable, false);
    // The table points at members of StreetCarDataFields, so the record itself is passed as the
    // object to fill.
    file.ReadFloatsInRange(pBrake, *this, BRAKE);
}
