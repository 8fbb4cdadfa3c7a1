// Stand-in: the on-board IBIS device. Until its screen is built no route is in service.
#pragma once

#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleComponentData.h"

class VehicleIBISComponent : public VehicleComponent
{
public:
    explicit VehicleIBISComponent(VehicleBase* pOwner)
        : VehicleComponent(VehicleComponentData::TAG_IBIS, pOwner)
    {
    }
    void Reset() override {}
    // What the IBIS screen reports of the line and tour it shows.
    bool IsRouteInService() const { return m_bRouteInService; }

    bool m_bRouteInService = false;
};
