// The definition record of a road vehicle type (cars, buses, trolley buses, trucks, and the trailer
// of an articulated bus): wheels, drive train, brakes, consumption, air pressure and 36 sound slots.
#pragma once

#include "game/vehicles/data/RoadSound.h"
#include "game/vehicles/data/VehicleBaseData.h"
#include "game/vehicles/data/VehicleResistanceData.h"
#include "game/vehicles/data/VehicleSoundData.h"
#include "game/vehicles/data/VehicleTireData.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct VehicleTrailerData;

struct VehicleDataFields
{
    static constexpr int SOUND_COUNT = RoadSound::SOUND_COUNT;

    struct Fuel
    {
        float capacity = 0.0f;
        float stand = 0.0f;
        float drive = 0.0f;
        bool operator==(const Fuel&) const = default;
    };
    struct Battery
    {
        float capacity = 0.0f;
        float stand = 0.0f;
        float drive = 0.0f;
        float refill = 0.0f;
        bool operator==(const Battery&) const = default;
    };

    int numTires = 0;
    std::vector<VehicleTireData> tires;
    std::string steeringWheelName;
    float maxAngle = 0.0f; // of the steering wheel
    float maxSteerAngle = 0.0f;
    float maxReverseSteerAngle = 0.0f;
    float steeringTime = 0.0f;
    float backSteeringTime = 0.0f;
    float maxTorque = 0.0f;
    float acceleration = 0.0f;
    float maxBackwardSpeed = 0.0f;
    float maxBrake = 0.0f;
    float maxHandBrake = 0.0f;
    bool busStopBrake = false;
    float retarderBrake = 0.0f;
    float brakeSpeed[3] = {0, 0, 0};
    bool automatic = false;
    int numForwardGears = 0;
    std::vector<float> forwardGears;
    std::vector<float> pitchStart;
    std::vector<float> pitchRange;
    std::vector<float> maxRpmToGearUp;
    std::vector<float> minRpmToGearDown;
    int numBackwardGears = 0;
    std::vector<float> backwardGears;
    float maxRpm = 0.0f;
    float minRpm = 0.0f;
    float differentialRatio = 0.0f;
    float torqueCurve1[2] = {0, 0};
    float torqueCurve2[2] = {0, 0};
    int maxPassengers = 0;
    std::array<VehicleSoundData, SOUND_COUNT> sounds;
    Fuel fuel;
    Battery battery;
    float doorConsumption = 0.0f;
    float kneelingConsumption = 0.0f;
    float brakeConsumption = 0.0f;
    float continuousBrakeConsumption = 0.0f;
    float minDoorPressure = 0.0f;
    float minKneelingPressure = 0.0f;
    float compressorPressure = 0.0f;
    float maxCompressorPressure = 0.0f;
    float minCompressorPressure = 0.0f;
    float maxBrakePressure = 0.0f;
    float minBrakeReleasePressure = 0.0f;
    bool hasTrailer = false;
    std::string trolleyRoute; // the overhead-wire network of a trolley bus
    bool truck = false;
    // Read with its kind's figures where the file has none; nothing slows a record never read.
    VehicleResistanceData resistance;

    bool operator==(const VehicleDataFields&) const = default;
};

class VehicleData : public VehicleBaseData, public VehicleDataFields
{
public:
    // The sound types by slot: the slot is also the number the vehicle plays the sound by.
    static std::span<const char* const> SoundTypes();

    explicit VehicleData(std::string path);
    ~VehicleData() override;

    void Load() override;
    // The trailer's records stay where they are, like the components, and a reload refills them.
    void Unload() override;

    VehicleTrailerData* trailerData = nullptr; // the articulation; null without a trailer
    VehicleData* trailer = nullptr;            // the trailer's own definition

private:
    // The files being read, from the vehicle down to this trailer.
    using Chain = std::vector<std::string>;

    void Load(Chain& chain);
    void ReadArticulation(const VehicleDefinitionFile& file, TiXmlElement* pArticulated, Chain& chain);
    void LoadTrailer(Chain& chain);
    void ReadTires(const VehicleDefinitionFile& file, TiXmlElement* pTires);
    void ReadEngine(const VehicleDefinitionFile& file, TiXmlElement* pEngine);
    void ReadGears(const VehicleDefinitionFile& file, TiXmlElement* pGears);
    void ReadMotor(const VehicleDefinitionFile& file, TiXmlElement* pMotor);
    void ReadBrake(const VehicleDefinitionFile& file, TiXmlElement* pBrake);
    void ReadConsumption(const VehicleDefinitionFile& file);

    std::unique_ptr<VehicleTrailerData> m_pTrailerRecord;
    std::unique_ptr<VehicleData> m_pTrailerDefinition;
};
