// A place of the city the player discovers by coming near it; discovered places can be reached
// by quick trip.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class LocationComponent : public GameplayComponent<LocationComponent, &ComponentManager::m_Locations>
{
    V_DECLARE_TYPE(LocationComponent)
    V_DECLARE_VARTABLE

public:
    LocationComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    // The game state's location states use the same id; -1 when none was given.
    unsigned int m_iID = 0xFFFFFFFFu;
    bool m_bAllowedQuickTrip = false;

    // Runtime
    bool m_bDiscovered = false; // for this scene's life

protected:
    ~LocationComponent() override;
};
