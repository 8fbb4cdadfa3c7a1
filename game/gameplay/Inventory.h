// Stand-in: the items the player carries. Until the inventory is built it keeps the items in the
// order they were picked up and which one is selected for use.
#pragma once

#include <vector>

class ItemComponent;

class Inventory
{
public:
    explicit Inventory(int iCapacity) : m_iCapacity(iCapacity) {}

    // False, keeping nothing, when it is full.
    bool AddItem(ItemComponent* pItem);
    // Null when none is selected.
    ItemComponent* GetSelectedItem() const;

    int m_iCapacity;
    std::vector<ItemComponent*> m_Items; // not owned
    int m_iSelected = -1;
};
