// Marks a path node as a stop of the bus service: the waypoint id schedules name it by.
#pragma once

#include "engine/core/IVObjectComponent.h"

class BusStopComponent : public IVObjectComponent
{
    V_DECLARE_TYPE(BusStopComponent)

public:
    enum StopType
    {
        STOP_BUS = 0,
        STOP_TROLLEY_BUS = 1,
        STOP_STREETCAR = 2,
        STOP_CABLECAR = 3,
        STOP_STREETCAR_TROLLEY_BUS = 4
    };

    BusStopComponent();

    int m_iWaypointID = -1;
    int m_iStopType = STOP_BUS;
    bool m_bStored = false;

protected:
    ~BusStopComponent() override;
};
