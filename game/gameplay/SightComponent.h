// A sight of the city that counts as found once the camera comes near it.
#pragma once

#include "game/gameplay/GameplayComponent.h"

// Holds which sight this is and its activation distance; both initial values match the defaults in
// the variable table.
class SightComponent : public GameplayComponent<SightComponent, &ComponentManager::m_Sights>
{
    V_DECLARE_TYPE(SightComponent)
    V_DECLARE_VARTABLE

public:
    // The archive holds the bare number, so existing values must stay as they are; a further sight
    // would take 12.
    enum SightType
    {
        GOLDEN_GATE = 0,
        BAY_BRIDGE = 1,
        SHARP_HIGH_RISE = 2,
        COID_TOWER = 3,
        PAINTED_LADIES = 4,
        PLAZA_FARMERS_MARKET = 5,
        CABLECAR_MUSEUM = 6,
        BROADWAY_TUNNEL = 7,
        FISHERMANS_WARF = 8,
        ISLAND_LIGHTHOUSE = 9,
        UNION_SQUARE = 10,
        LOMBARD_STREET = 11
    };

    SightComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iSightType = GOLDEN_GATE;
    float m_fActivationDistance = 10000.0f;

protected:
    ~SightComponent() override;
};
