/*
 * Keeps borrowed item pointers in pick-up order up to a capacity.
 */
#include "game/gameplay/Inventory.h"

#include <cstddef>

bool Inventory::AddItem(ItemComponent* pItem)
{
    if (!pItem || static_cast<int>(m_Items.size()) >= m_iCapacity)
        return false;
    m_Items.push_back(pItem);
    return true;
}

// The range test also covers -1 and an index left beyond the end.
ItemComponent* Inventory::GetSelectedItem() const
{
    const bool bInRange = m_iSelected >= 0 && m_iSelected < static_cast<int>(m_Items.size());
    return bInRange ? m_Items[static_cast<size_t>(m_iSelected)] : nullptr;
}
