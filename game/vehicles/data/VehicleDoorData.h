// A passenger door of a vehicle type: its node, sounds, animation speeds and group (front or back
// doors, which the door keys and the boarding rules tell apart).
#pragma once

#include "game/vehicles/data/VehicleComponentData.h"

#include <string>

class TiXmlElement;

struct VehicleDoorFields
{
    std::string name; // the door node, whose model has the vertex animation "open"
    std::string openingSound;
    std::string closingSound;
    std::string pushingSound; // a door moved without enough air
    float minSoundDistance = 0.0f;
    float maxSoundDistance = 0.0f;
    float openSpeed = 0.0f; // playback speeds of "open", from the pair "animscale"
    float closeSpeed = 0.0f;
    bool initialOpen = false;
    bool passengersIn = false;
    bool passengersOut = false;
    int group = 0;
    bool helperFloor = false; // the floor values are read only with it
    float floorSize[4] = {0, 0, 0, 1};
    float floorPosition[4] = {0, 0, 0, 1};
    float floorRotation[4] = {0, 0, 0, 1};

    bool operator==(const VehicleDoorFields&) const = default;
};

class VehicleDoorData : public VehicleComponentData, public VehicleDoorFields
{
public:
    static constexpr int GROUP_NONE = 0;
    static constexpr int GROUP_FRONT = 1;
    static constexpr int GROUP_BACK = 2;

    // What a "group" other than "front" means: road vehicles and streetcars know "back" and
    // otherwise none; on a cable car every door that is not a front door is a back door.
    enum class GroupRule
    {
        FrontBackOrNone,
        FrontOrBack
    };

    VehicleDoorData() : VehicleComponentData(TAG_DOOR) {}

    // pData (the component's "data" element) may be null: the defaults stay, group as the rule says.
    void Read(TiXmlElement* pData, GroupRule rule);

    static int GroupFromText(const std::string& text, GroupRule rule);
};
