// The definition record of a streetcar type: bogies, the traction notches of its controller, its
// brake and 13 sound slots.
#pragma once

#include "game/vehicles/data/RailVehicleFields.h"
#include "game/vehicles/data/StreetCarTraction.h"
#include "game/vehicles/data/VehicleBaseData.h"
#include "game/vehicles/data/VehicleSoundData.h"

#include <array>
#include <span>
#include <vector>

// The streetcar's own values, apart from the class that loads them, so that one assignment resets
// them and the default comparison covers them, including the rail fields it inherits.
struct StreetCarDataFields : RailVehicleFields
{
    static constexpr int SOUND_COUNT = 13;

    float maxEngine = 0.0f;
    float motorBrakeMultiplier = 0.0f;
    bool automaticTraction = false;
    bool adjustable = false; // the brake
    float maxBrakeForce = 0.0f;
    float brakeDelay = 0.0f;
    float maxBrakeValue = 0.0f;
    float fullBrakeValue = 0.0f;
    float emergencyBrakeValue = 0.0f;
    float maxBrakePressure = 0.0f;
    float brakePressureRatio = 0.0f;
    // One entry per notch, in the order they were read; forward and backward are separate lists
    // and may differ in length.
    std::vector<StreetCarTraction> forwardTractions;
    std::vector<StreetCarTraction> backwardTractions;
    // As many slots as there are names in SoundTypes.
    std::array<VehicleSoundData, SOUND_COUNT> sounds;

    bool operator==(const StreetCarDataFields&) const = default;
};

// Joins the base record, which has the path, cameras and components, with the streetcar's own
// fields; the values stay at their defaults until Load.
class StreetCarData : public VehicleBaseData, public StreetCarDataFields
{
public:
    static std::span<const char* const> SoundTypes();

    explicit StreetCarData(std::string path);

    void Load() override;
    void Unload() override;

private:
    void ReadEngine(TiXmlElement* pEngine);
    void ReadBrake(const VehicleDefinitionFile& file, TiXmlElement* pBrake);
};
