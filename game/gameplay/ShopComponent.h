// A shop counter and what it sells.
#pragma once

#include "game/gameplay/GameplayComponent.h"

// Names ComponentManager::m_Shops as its base's collection and holds three stock flags, which
// start true like their defaults in the variable table.
class ShopComponent : public GameplayComponent<ShopComponent, &ComponentManager::m_Shops>
{
    V_DECLARE_TYPE(ShopComponent)
    V_DECLARE_VARTABLE

public:
    ShopComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    bool m_bHasCoffee = true;
    bool m_bHasFuse = true;
    bool m_bHasVBelt = true;

protected:
    ~ShopComponent() override;
};
