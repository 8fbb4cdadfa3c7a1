// Stand-in: an outside mirror: whether it is the one the driver adjusts in mirror mode.
#pragma once

#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleComponentData.h"

class VehicleMirrorComponent : public VehicleComponent
{
public:
    explicit VehicleMirrorComponent(VehicleBase* pOwner)
        : VehicleComponent(VehicleComponentData::TAG_MIRROR, pOwner)
    {
    }
    void Reset() override {}

    bool m_bSelected = false;
};
