/*
 * Registers the item with its editor variables and moves its state through the record, including
 * whether it was collected, used and played. The order of the exchanges is the record's layout, so
 * a change to it needs a new version.
 */
#include "game/gameplay/ItemComponent.h"

V_IMPLEMENT_TYPE(ItemComponent, IVObjectComponent)

V_BEGIN_VARTABLE(ItemComponent)
V_VARIABLE(m_iObjectKey, "-1",
           "This number indicates what name and description will be displayed for this item")
V_VARIABLE(m_iObjectID, "-1",
           "Global ID of this item (can be assigned to several items, it doesn't have to be unique)")
V_VARIABLE(m_iStackCount, "1", "Defines the amount of this item in inventory")
V_VARIABLE(m_bCanDropThis, "TRUE", "Defines whether the item can be dropped or not")
V_VARIABLE(m_bUseInWorld, "FALSE",
           "Defines whether the item can be used in the world or while in the inventory")
V_VARIABLE_ENUM(m_ItemType, "None,Light,Phone,Food,Drink,Book,Cash,Tool", "None", "Defines the item class")
V_VARIABLE(m_szConversaton, "", "The conversation that will be triggered by this item")
V_VARIABLE(m_bPlayOnce, "TRUE", "Defines whether the conversation can only be triggerd once by this item")
V_VARIABLE_ENUM(m_eActivation, "ACTIVATE_BY_USE,ACTIVATE_BY_COLLECT", "ACTIVATE_BY_USE",
                "Defines when the conversation will be triggered")
V_END_VARTABLE(ItemComponent)

ItemComponent::ItemComponent() = default;
ItemComponent::~ItemComponent() = default;

namespace {

// The record keeps only the item classes it knows; any other is stored and read as none.
void ExchangeItemType(VArchive& ar, int& value)
{
    // An item type of 9 is written as 0, while the member keeps its 9 because the assignment below
    // runs on loading alone. Loading repeats the range test, since the archive may hold another
    // number.
    int stored = value >= ItemComponent::ITEM_LIGHT && value <= ItemComponent::ITEM_TOOL ? value : 0;
    ar.Exchange(stored);
    if (ar.IsLoading())
        value = stored >= ItemComponent::ITEM_LIGHT && stored <= ItemComponent::ITEM_TOOL ? stored : 0;
}

} // namespace

void ItemComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iObjectKey);
    ar.Exchange(m_iObjectID);
    ar.Exchange(m_iStackCount);
    // Some flags go through the integer helper and others directly as bool; swapping the form
    // would change the record.
    ExchangeBoolAsInt(ar, m_bCanDropThis);
    ExchangeBoolAsInt(ar, m_bUseInWorld);
    ar.Exchange(m_bCollected);
    ar.Exchange(m_bUsed);
    ExchangeItemType(ar, m_ItemType);
    ar.Exchange(m_szConversaton);
    ExchangeBoolAsInt(ar, m_bPlayOnce);
    ar.Exchange(m_bPlayed);
    // Stored as 0 or 1; anything but 0 read back means on collecting.
    bool byCollect = m_eActivation != ACTIVATE_BY_USE;
    // On loading, the value taken from the member is overwritten here. The assignment after it
    // also runs on saving, so an activation of 5 becomes ACTIVATE_BY_COLLECT in memory too.
    ExchangeBoolAsInt(ar, byCollect);
    m_eActivation = byCollect ? ACTIVATE_BY_COLLECT : ACTIVATE_BY_USE;
}
