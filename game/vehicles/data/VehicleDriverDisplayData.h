// The driver display of a road vehicle type: the dashboard node and surface it is shown on, the
// pictures its pages are put together from, and the pressure below which it warns.
#pragma once

#include "game/vehicles/data/VehicleComponentData.h"

#include <string>

class TiXmlElement;

struct VehicleDriverDisplayFields
{
    std::string entity;  // the display's node, an entity with a model
    std::string surface; // the surface of that model that shows the display
    std::string backgroundTexture;
    std::string chassisTexture;
    std::string doorFrontTexture;
    std::string doorMidTexture;
    std::string doorBackTexture;
    std::string wheelTexture;
    std::string kneelingTexture;
    std::string pressureTexture;
    std::string fuelTexture;
    float minPressure = 0.0f; // bar

    bool operator==(const VehicleDriverDisplayFields&) const = default;
};

class VehicleDriverDisplayData : public VehicleComponentData, public VehicleDriverDisplayFields
{
public:
    // The pictures, in the order of TEXTURES.
    enum Texture
    {
        BACKGROUND,
        CHASSIS,
        DOOR_FRONT,
        DOOR_MID,
        DOOR_BACK,
        WHEEL,
        KNEELING,
        PRESSURE,
        FUEL,
        TEXTURE_COUNT
    };
    struct TextureAttribute
    {
        const char* name;
        std::string VehicleDriverDisplayFields::*field;
    };
    static constexpr TextureAttribute TEXTURES[TEXTURE_COUNT] = {
        {"backgroundTexture", &VehicleDriverDisplayFields::backgroundTexture},
        {"chassisTexture", &VehicleDriverDisplayFields::chassisTexture},
        {"doorFrontTexture", &VehicleDriverDisplayFields::doorFrontTexture},
        {"doorMidTexture", &VehicleDriverDisplayFields::doorMidTexture},
        {"doorBackTexture", &VehicleDriverDisplayFields::doorBackTexture},
        {"wheelTexture", &VehicleDriverDisplayFields::wheelTexture},
        {"kneelingTexture", &VehicleDriverDisplayFields::kneelingTexture},
        {"pressureTexture", &VehicleDriverDisplayFields::pressureTexture},
        {"fuelTexture", &VehicleDriverDisplayFields::fuelTexture},
    };

    VehicleDriverDisplayData() : VehicleComponentData(TAG_DRIVER_DISPLAY) {}

    // pData (the component's "data" element) may be null: the defaults stay.
    void Read(TiXmlElement* pData);
};
