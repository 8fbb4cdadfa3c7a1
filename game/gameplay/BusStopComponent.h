// Marks a path node as a stop of the bus service: the waypoint id schedules name it by.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class BusStopComponent : public GameplayComponent<BusStopComponent, &ComponentManager::m_BusStopComponents, 2>
{
    V_DECLARE_TYPE(BusStopComponent)
    V_DECLARE_VARTABLE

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
    // A version-1 record has no stop type.
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iWaypointID = -1;
    int m_iStopType = STOP_BUS;
    bool m_bStored = false;

protected:
    ~BusStopComponent() override;
};
