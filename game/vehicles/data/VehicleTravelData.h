// What kneeling and lifting records share: a full travel whose sign gives the direction, its
// speed as a fraction of the travel per second, and the sounds of the two motions.
#pragma once

#include "game/vehicles/data/VehicleComponentData.h"

#include <string>

class TiXmlElement;

struct VehicleTravelFields
{
    float extent = 0.0f; // degrees of tilt (kneeling) or units of height (lifting)
    float speed = 0.0f;
    std::string downSound;
    std::string upSound;
    float minSoundDistance = 0.0f;
    float maxSoundDistance = 0.0f;

    bool operator==(const VehicleTravelFields&) const = default;
};

class VehicleTravelData : public VehicleComponentData, public VehicleTravelFields
{
public:
    // pData (the component's "data" element) may be null: the defaults stay.
    void Read(TiXmlElement* pData);

protected:
    VehicleTravelData(uint32_t iTag, const char* szExtentAttribute)
        : VehicleComponentData(iTag), m_szExtentAttribute(szExtentAttribute)
    {
    }

private:
    const char* m_szExtentAttribute;
};
