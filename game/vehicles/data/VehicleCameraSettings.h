// The camera views of a vehicle type: the vehicle camera's limits and its 20 view slots, read from
// the definition file's "cameras" section; the vehicle fills the slots' positions from its nodes.
#pragma once

#include "game/vehicles/data/VehicleDefinitionFile.h"

#include <string>
#include <string_view>

struct VehicleCameraSlot
{
    std::string name;                    // the node the view sits at
    float position[4] = {0, 0, 0, 1};    // filled from the node, in the vehicle's frame
    float orientation[4] = {0, 0, 0, 0}; // Euler angles, same
    float maxPitch = 0.0f;
    float maxYaw = 0.0f;
    bool animate = false;
    bool lockMouse = false;

    bool operator==(const VehicleCameraSlot&) const = default;
};

class VehicleCameraSettings
{
public:
    static constexpr int SLOT_COUNT = 20;
    static constexpr int COCKPIT_SLOT = 0;
    static constexpr int FIRST_CHASSIS_SLOT = 9;

    // Where a camera of this "type" (any case) goes for the reader, after iChassisRead "chassis"
    // cameras: -1 when no slot is left. A type the reader does not know goes to the cockpit slot
    // with bKnown false.
    static int SlotForType(std::string_view type, VehicleDefinitionFile::Reader reader, int iChassisRead,
                           bool& bKnown);
    static bool IsChassis(std::string_view type);

    // The limits and the slot values the section gives; positions and orientations stay.
    void ReadLimits(TiXmlElement* pCameras);
    void ReadSlot(TiXmlElement* pCamera, int iSlot);

    bool operator==(const VehicleCameraSettings&) const = default;

    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    float accelerationMultiplier = 0.0f;
    float brakingMultiplier = 0.0f;
    float maxBrakingValue = 0.0f;
    VehicleCameraSlot slots[SLOT_COUNT];
};
