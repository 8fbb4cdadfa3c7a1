// The depot supervisor: the vehicle kinds his depot offers for timetabled routes.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class RouteSelectionComponent
    : public GameplayComponent<RouteSelectionComponent, &ComponentManager::m_RouteSelections, 2>
{
    V_DECLARE_TYPE(RouteSelectionComponent)
    V_DECLARE_VARTABLE

public:
    RouteSelectionComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    bool m_bBuses = true;
    bool m_bTrolleyBuses = false;
    bool m_bStreetCars = false;
    bool m_bCableCars = false;

protected:
    ~RouteSelectionComponent() override;
};
