#include "game/vehicles/data/StreetCarData.h"

#include "game/vehicles/data/VehicleComponentKind.h"

namespace {

constexpr const char* OWNER = "StreetCarData";

constexpr const char* SOUND_TYPES[StreetCarDataFields::SOUND_COUNT] = {
    "dirswitch",  "airswitch",   "motoron", "motoroff",    "stand", "compressor", "engine",
    "accelerate", "deccelerate", "roll",    "ventilation", "horn",  "curve",
};

using Fields = VehicleDefinitionFile::FloatAttribute<StreetCarDataFields>;
constexpr Fields BRAKE[] = {
    {"maxBrakeForce", &StreetCarDataFields::maxBrakeForce},
    {"brakeDelay", &StreetCarDataFields::brakeDelay},
    {"maxBrakeValue", &StreetCarDataFields::maxBrakeValue},
    {"fullBrakeValue", &StreetCarDataFields::fullBrakeValue},
    {"emergencyBrakeValue", &StreetCarDataFields::emergencyBrakeValue},
    {"maxBrakePressure", &StreetCarDataFields::maxBrakePressure},
    {"brakePressureRatio", &StreetCarDataFields::brakePressureRatio},
};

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
    static_cast<StreetCarDataFields&>(*this) = StreetCarDataFields();
}

void StreetCarData::Load()
{
    const VehicleDefinitionFile file(m_path, OWNER);
    ReadCommon(file);
    ReadGeneralData(file.Section("generalData"));
    frontBogie.Read(file.Section("frontbogie"));
    rearBogie.Read(file.Section("rearbogie"));
    ReadEngine(file.Section("engine"));
    ReadBrake(file.Section("brake"));
    XMLHelper::Exchange_Int(file.Section("passengers"), "maxPassengers", maxPassengers, false);
    ReadCameras(file, VehicleDefinitionFile::Reader::StreetCar);
    ReadComponentsAndSounds(file, VehicleComponentKind::StreetCar(), sounds, SOUND_TYPES);
}

void StreetCarData::ReadEngine(TiXmlElement* pEngine)
{
    if (!pEngine)
        return;
    TiXmlElement* general = pEngine->FirstChildElement("general");
    XMLHelper::Exchange_Float(general, "maxEngine", maxEngine, false);
    XMLHelper::Exchange_Float(general, "maxSpeed", maxSpeed, false);
    XMLHelper::Exchange_Bool(general, "automaticTraction", automaticTraction, false);
    XMLHelper::Exchange_Float(general, "motorBrakeMultiplier", motorBrakeMultiplier, false);
    ReadTractions(pEngine->FirstChildElement("forwardTractions"), forwardTractions);
    ReadTractions(pEngine->FirstChildElement("backwardTractions"), backwardTractions);
}

void StreetCarData::ReadBrake(TiXmlElement* pBrake)
{
    XMLHelper::Exchange_Bool(pBrake, "adjustable", adjustable, false);
    VehicleDefinitionFile::ReadFloats(pBrake, *this, BRAKE);
}
