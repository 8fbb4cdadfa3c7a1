/*
 * Copies the entity's slot and spawn count, and asks the entity manager anew on each Get.
 */
#include "engine/core/VisEntityHandle.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"

VisEntityHandle::VisEntityHandle(VisBaseEntity_cl* pEntity)
{
    if (pEntity && pEntity->m_iEntitySlot >= 0) {
        m_iSlot = pEntity->m_iEntitySlot;
        m_iSpawnCount = pEntity->m_iSpawnCount;
    }
}

VisBaseEntity_cl* VisEntityHandle::Get() const
{
    return m_iSlot >= 0 ? VisEntityManager::Instance().GetEntityInSlot(m_iSlot, m_iSpawnCount) : nullptr;
}

bool VisEntityHandle::IsFor(const VisBaseEntity_cl* pEntity) const
{
    // Compares with the entity's own fields, because the manager's lookup already returns null
    // during removal.
    return pEntity && IsSet() && m_iSlot == pEntity->m_iEntitySlot && m_iSpawnCount == pEntity->m_iSpawnCount;
}
