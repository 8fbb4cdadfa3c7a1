// The definition record of a cable-car type: its grip lever, its four brakes and 13 sound slots.
#pragma once

#include "game/vehicles/data/RailVehicleFields.h"
#include "game/vehicles/data/VehicleBaseData.h"
#include "game/vehicles/data/VehicleSoundData.h"

#include <array>
#include <span>

// The values of one brake and its lever. The record holds one for each Brake value, whether or not
// the file has it; check present before using the numbers.
struct CableCarBrake
{
    bool present = false; // its element was in the file
    float brakeForce = 0.0f;
    float brakeDelay = 0.0f;
    int leverAxis = 0;
    float minLeverAngle = 0.0f;
    float maxLeverAngle = 0.0f;
    float leverForwardSpeed = 0.0f;
    float leverBackwardSpeed = 0.0f;

    bool operator==(const CableCarBrake&) const = default;
};

// Kept apart from CableCarData so that Unload can reset all of it by one assignment and two
// records can be compared without their paths.
struct CableCarDataFields : RailVehicleFields
{
    static constexpr int SOUND_COUNT = 13;
    // The values index the brakes array and the element names in the source file. A new brake goes
    // before BRAKE_COUNT, which sizes both, and its name goes to the same position.
    enum Brake
    {
        RAIL_BRAKE,
        SLOT_BRAKE,
        PEDAL_BRAKE,
        BACK_BRAKE,
        BRAKE_COUNT
    };

    int axis = 0; // the grip lever
    float angles[3] = {0, 0, 0};
    float forwardSpeed = 0.0f;
    float backwardSpeed = 0.0f;
    std::array<CableCarBrake, BRAKE_COUNT> brakes;
    std::array<VehicleSoundData, SOUND_COUNT> sounds;

    bool operator==(const CableCarDataFields&) const = default;
};

class CableCarData : public VehicleBaseData, public CableCarDataFields
{
public:
    static std::span<const char* const> SoundTypes();

    explicit CableCarData(std::string path);

    void Load() override;
    void Unload() override;

private:
    void ReadGripLever(TiXmlElement* pGripLever);
    void ReadBrakes(const VehicleDefinitionFile& file, TiXmlElement* pBrake);
};
