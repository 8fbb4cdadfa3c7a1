// An item the player can pick up, carry in the inventory and use.
#pragma once

#include "game/gameplay/GameplayComponent.h"

#include <string>

class ItemComponent : public GameplayComponent<ItemComponent, &ComponentManager::m_Items>
{
    V_DECLARE_TYPE(ItemComponent)
    V_DECLARE_VARTABLE

public:
    enum ItemType
    {
        ITEM_NONE = 0,
        ITEM_LIGHT = 1,
        ITEM_PHONE = 2,
        ITEM_FOOD = 3,
        ITEM_DRINK = 4,
        ITEM_BOOK = 5,
        ITEM_CASH = 6,
        ITEM_TOOL = 7
    };
    enum Activation
    {
        ACTIVATE_BY_USE = 0,
        ACTIVATE_BY_COLLECT = 1
    };

    ItemComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iObjectKey = -1;
    int m_iObjectID = -1;
    int m_iStackCount = 1;
    bool m_bCanDropThis = true;
    bool m_bUseInWorld = false;
    int m_ItemType = ITEM_NONE;
    std::string m_szConversaton;
    bool m_bPlayOnce = true;
    int m_eActivation = ACTIVATE_BY_USE;

    // Runtime
    bool m_bCollected = false; // in the inventory
    bool m_bUsed = false;      // used in the world
    bool m_bPlayed = false;    // its conversation was played

protected:
    ~ItemComponent() override;
};
