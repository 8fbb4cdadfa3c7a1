// The values of Config\AI.xml that the AI manager runs on: how often agents think, how many of
// each kind may live, how far from the camera they spawn and live, the traffic densities and the
// model and zone lists. A key that is missing keeps its default; a present one is clamped.
#pragma once

#include <string>
#include <vector>

struct AIConfig
{
    static constexpr int KIND_COUNT = 8; // agent kinds 1 to 8, stored at kind - 1

    // Reads the file over the defaults; false, with a system message, when it cannot be read.
    bool Load(const char* szFile);

    int UpdateFrequency = 10;
    // Frames a kind waits after a spawn; a missing interval counts as 1 (said once per key), so
    // that the kind keeps spawning.
    int SpawnInterval[KIND_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1};
    int MinFramesForSpawning = 30;
    int MaxAICount = 100;
    int MaxCount[KIND_COUNT] = {};
    float MinNPCDistance = 0.0f;
    float MaxNPCDistance = 0.0f;
    float NPCLifeDistance = 0.0f;
    float NPCToNPCDistance = 0.0f;
    float MinVehicleDistance = 0.0f;
    float MaxVehicleDistance = 0.0f;
    float VehicleLifeDistance = 0.0f;
    float VehicleToVehicleDistance = 0.0f;
    float VehicleBrakingDistance = 0.0f;
    float TramSpawnTime = 0.0f;     // seconds
    float CableCarSpawnTime = 0.0f; // seconds
    float TrafficDensityDay = 0.0f;
    float TrafficDensityNight = 0.0f;
    std::vector<std::string> pedestrians; // folder names under Models\Pedestrian
    std::vector<std::string> passengers;  // folder names under Models\Passengers
    std::vector<std::string> zones;       // streaming zones' file names without folder and extension
};
