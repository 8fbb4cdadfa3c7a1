// The IBIS device of a road vehicle or streetcar type: the node whose model carries the screen, the
// surface of that model the screen is shown on, the layout of the screen's dialog, and the node of
// the camera that looks at it.
#pragma once

#include "game/vehicles/data/VehicleComponentData.h"

#include <string>

class TiXmlElement;

struct VehicleIBISFields
{
    std::string name;    // the device's node, an entity with a model
    std::string surface; // the surface of that model that shows the screen
    std::string dialog;  // the screen's dialog layout file
    std::string camera;  // a node name

    bool operator==(const VehicleIBISFields&) const = default;
};

class VehicleIBISData : public VehicleComponentData, public VehicleIBISFields
{
public:
    VehicleIBISData() : VehicleComponentData(TAG_IBIS) {}

    // pData (the component's "data" element) may be null: the texts stay empty, and the device
    // has no screen.
    void Read(TiXmlElement* pData);
};
