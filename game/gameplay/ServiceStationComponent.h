// A trigger box over the filling area of a petrol station; only petrol stations are stepped.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class ServiceStationComponent
    : public GameplayComponent<ServiceStationComponent, &ComponentManager::m_ServiceStations>
{
    V_DECLARE_TYPE(ServiceStationComponent)
    V_DECLARE_VARTABLE

public:
    enum ServiceType
    {
        PETROL = 0
    };

    ServiceStationComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);
    bool JoinsCollection() const { return m_iServiceType == PETROL; }

    int m_iServiceType = PETROL;

protected:
    ~ServiceStationComponent() override;
};
