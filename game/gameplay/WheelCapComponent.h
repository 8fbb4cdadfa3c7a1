// A wheel cap lying in the city for the player to collect.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class WheelCapComponent : public GameplayComponent<WheelCapComponent, &ComponentManager::m_WheelCaps>
{
    V_DECLARE_TYPE(WheelCapComponent)
    V_DECLARE_VARTABLE

public:
    WheelCapComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iIndex = -1;

protected:
    ~WheelCapComponent() override;
};
