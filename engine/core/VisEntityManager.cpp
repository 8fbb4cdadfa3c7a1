/*
 * Owns the entities and takes them from creation to destruction. The owning list is mirrored by a
 * pointer index for liveness checks and a slot table for handles, and the three must change
 * together. Removal has two steps: RemoveEntity marks and counts an entity, and
 * ProcessDeferredRemovals destroys the marked ones once no frame is open. Lookups skip marked
 * entities in the meantime.
 */
#include "engine/core/VisEntityManager.h"

#include "engine/base/VArchive.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisComponentReferenceResolver.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisZoneResource_cl.h"

#include <algorithm>
#include <iterator>

namespace {

// Ids the manager assigns have the top bit set, so they never meet the small ids that scene
// and zone files number their shapes with.
constexpr uint64_t kAssignedIDBase = uint64_t(1) << 63;

} // namespace

VisEntityManager::VisEntityManager()
{
    // Static, because the archive class is handed a pointer to it that must outlast this
    // constructor.
    static const VisComponentReferenceResolver s_resolver;
    VArchive::SetObjectResolver(&s_resolver);
}

VisEntityManager& VisEntityManager::Instance()
{
    // Never destroyed: entities of an unloaded game module must not be deleted at process exit.
    static VisEntityManager* s_pManager = new VisEntityManager;
    return *s_pManager;
}

VisBaseEntity_cl* VisEntityManager::CreateEntity(const char* szClassName, const float position[3],
                                                 const char* szModelFile, const char* szPropertyString)
{
    // Position, model and properties are applied in the set-up step, so InitFunction already finds
    // them in place.
    return CreateEntityWith(szClassName, [&](VisBaseEntity_cl& entity) {
        if (position)
            entity.SetPosition(position);
        entity.SetModelFile(szModelFile);
        entity.SetVariablesByString(szPropertyString);
    });
}

VisBaseEntity_cl* VisEntityManager::CreateEntityWith(const char* szClassName,
                                                     const std::function<void(VisBaseEntity_cl&)>& setUp)
{
    const VType* pType = FindEntityType(szClassName, true);
    if (!pType)
        return nullptr;
    auto* pEntity = static_cast<VisBaseEntity_cl*>(pType->m_pfnCreate());
    // The entity is listed, indexed and given its slot before any of its set-up runs, so handles
    // to it and lookups work from within setUp and InitFunction.
    m_entities.emplace_back(pEntity);
    m_index.insert(pEntity);
    TakeSlot(*pEntity);
    // The first assigned id is 2^63 + 1. It is set before setUp, which can therefore replace it
    // with an id from a file.
    pEntity->SetUniqueID(kAssignedIDBase | ++m_iAssignedIDs);
    if (setUp)
        setUp(*pEntity);
    pEntity->InitFunction();
    return pEntity;
}

void VisEntityManager::TakeSlot(VisBaseEntity_cl& entity)
{
    // A new slot goes through the free list too, so both cases continue alike. The slot freed last
    // is reused first.
    if (m_freeSlots.empty()) {
        m_freeSlots.push_back(static_cast<int>(m_slots.size()));
        m_slots.emplace_back();
    }
    const int iSlot = m_freeSlots.back();
    m_freeSlots.pop_back();
    Slot& slot = m_slots[static_cast<size_t>(iSlot)];
    slot.pEntity = &entity;
    entity.m_iEntitySlot = iSlot;
    // The count rises with each entity that takes the slot. If the first has count 1, its
    // successor gets 2, and a handle holding 1 no longer matches.
    entity.m_iSpawnCount = ++slot.iSpawnCount;
}

void VisEntityManager::FreeSlot(const VisBaseEntity_cl& entity)
{
    // The spawn count is left as it is; resetting it would let old handles match a later entity.
    m_slots[static_cast<size_t>(entity.m_iEntitySlot)].pEntity = nullptr;
    m_freeSlots.push_back(entity.m_iEntitySlot);
}

VisBaseEntity_cl* VisEntityManager::GetEntityInSlot(int iSlot, uint32_t iSpawnCount) const
{
    if (iSlot < 0 || iSlot >= static_cast<int>(m_slots.size()))
        return nullptr;
    const Slot& slot = m_slots[static_cast<size_t>(iSlot)];
    if (!slot.pEntity || slot.iSpawnCount != iSpawnCount || slot.pEntity->IsBeingRemoved())
        return nullptr;
    return slot.pEntity;
}

bool VisEntityManager::IsEntityClass(const char* szClassName)
{
    return FindEntityType(szClassName, false) != nullptr;
}

const VType* VisEntityManager::FindEntityType(const char* szClassName, bool bWarn)
{
    const VTypeManager& types = VTypeManager::Instance();
    const VType* pType = types.FindType(szClassName);
    // A type that is known but has no create function is refused like an unknown one.
    if (!pType || !pType->m_pfnCreate) {
        if (bWarn)
            VMessageLog::Warning("CreateEntity: unknown entity class '%s'", szClassName ? szClassName : "");
        return nullptr;
    }
    if (!types.IsDerivedFrom(pType, &VisBaseEntity_cl::s_Type)) {
        if (bWarn)
            VMessageLog::Warning("CreateEntity: class '%s' is not an entity class", pType->m_szName);
        return nullptr;
    }
    return pType;
}

VisBaseEntity_cl* VisEntityManager::FindEntityByKey(const char* szKey, bool bIgnoreCase) const
{
    for (const std::unique_ptr<VisBaseEntity_cl>& pEntity : m_entities)
        if (!pEntity->IsBeingRemoved() && pEntity->HasObjectKey(szKey, bIgnoreCase))
            return pEntity.get();
    return nullptr;
}

VisBaseEntity_cl* VisEntityManager::FindEntityByUniqueID(uint64_t iID) const
{
    if (iID == 0)
        return nullptr;
    // If two entities share an id, the one earlier in the list is returned.
    for (const std::unique_ptr<VisBaseEntity_cl>& pEntity : m_entities)
        if (!pEntity->IsBeingRemoved() && pEntity->GetUniqueID() == iID)
            return pEntity.get();
    return nullptr;
}

std::vector<VisBaseEntity_cl*> VisEntityManager::GetEntities() const
{
    std::vector<VisBaseEntity_cl*> entities;
    entities.reserve(m_entities.size());
    for (const std::unique_ptr<VisBaseEntity_cl>& pEntity : m_entities)
        if (!pEntity->IsBeingRemoved())
            entities.push_back(pEntity.get());
    return entities;
}

bool VisEntityManager::IsBeingRemoved(const VisBaseEntity_cl& entity)
{
    return entity.IsBeingRemoved();
}

bool VisEntityManager::Contains(const VisBaseEntity_cl* pEntity) const
{
    return IsLive(pEntity);
}

bool VisEntityManager::IsLive(const VisBaseEntity_cl* pEntity) const
{
    // The address is looked up before the entity is read, so a pointer to a destroyed entity is
    // not followed.
    return pEntity && m_index.count(pEntity) && !pEntity->IsBeingRemoved();
}

void VisEntityManager::RemoveEntity(VisBaseEntity_cl* pEntity)
{
    // A second removal of the same entity stops here. Otherwise it would be counted twice, and the
    // pending count must equal the number of marked entities still in the list.
    if (!IsLive(pEntity))
        return;
    pEntity->m_bBeingRemoved = true;
    ++m_iPendingRemovals;
    ProcessDeferredRemovals();
}

void VisEntityManager::RemoveAll()
{
    // The open frame holds destruction back, so the list does not change under the loop. Inside an
    // outer frame, the entities stay marked until that one ends.
    BeginFrame();
    for (const std::unique_ptr<VisBaseEntity_cl>& pEntity : m_entities)
        RemoveEntity(pEntity.get());
    EndFrame();
}

void VisEntityManager::RunThinkFunctions()
{
    // A think pass counts as a frame: an entity that removes itself is still there when its
    // ThinkFunction returns.
    BeginFrame();
    // Removals wait for the end of the pass, so the list only grows behind the ones counted here.
    const size_t count = m_entities.size();
    // Goes by index, since a ThinkFunction that creates an entity may make the vector reallocate.
    // New entities first think in the next pass.
    for (size_t i = 0; i < count; ++i)
        if (VisBaseEntity_cl* pEntity = m_entities[i].get();
            !pEntity->IsBeingRemoved() && pEntity->GetThinkFunctionStatus())
            pEntity->ThinkFunction();
    // Lowered directly, because EndFrame would destroy the marked entities here.
    --m_iFrameDepth;
}

void VisEntityManager::AdvanceAnimations(float fTimeDelta)
{
    for (const std::unique_ptr<VisBaseEntity_cl>& pEntity : m_entities) {
        VisAnimConfig_cl* pConfig = pEntity->IsBeingRemoved() ? nullptr : pEntity->GetAnimConfig();
        if (!pConfig)
            continue;
        pConfig->Advance(fTimeDelta);
        // Posed once here, so the bones read in the next think and the frame drawn agree.
        if (const VisModel_cl* pModel = pEntity->GetMesh())
            pConfig->UpdatePose(*pModel);
    }
}

void VisEntityManager::ProcessDeferredRemovals()
{
    if (IsInFrame() || m_iPendingRemovals == 0)
        return;
    // What the destroyed entities remove in turn (a door component its trigger nodes) waits for the next
    // round, so the list is walked once per round and not once per entity.
    ++m_iFrameDepth;
    // If destroying one entity marks three more, the count is 3 after the first round and a second
    // round takes them.
    while (m_iPendingRemovals > 0) {
        // Out of the list first: a DeInitFunction that removes or creates entities meets a
        // consistent list.
        std::vector<std::unique_ptr<VisBaseEntity_cl>> removed;
        // The stable partition keeps the survivors in order, so lookups that return the first
        // match and the think order are unaffected.
        const auto firstRemoved = std::stable_partition(m_entities.begin(), m_entities.end(),
                                                        [](const auto& p) { return !p->IsBeingRemoved(); });
        std::move(firstRemoved, m_entities.end(), std::back_inserter(removed));
        m_entities.erase(firstRemoved, m_entities.end());
        // Subtracted before the destruction below, which may add new removals to the count.
        m_iPendingRemovals -= static_cast<int>(removed.size());
        for (std::unique_ptr<VisBaseEntity_cl>& pEntity : removed) {
            // Index entry and slot go first, so an entity created in DeInitFunction can take this
            // slot under a higher spawn count.
            m_index.erase(pEntity.get());
            FreeSlot(*pEntity);
            Destroy(std::move(pEntity));
        }
    }
    --m_iFrameDepth;
}

void VisEntityManager::EndFrame()
{
    // With nested frames, the outermost end triggers the removals; a surplus call at depth 0 does
    // nothing.
    if (m_iFrameDepth > 0 && --m_iFrameDepth == 0)
        ProcessDeferredRemovals();
}

void VisEntityManager::Destroy(std::unique_ptr<VisBaseEntity_cl> pEntity)
{
    // The zone drops its reference while the entity still exists. DeInitFunction then runs with
    // components and parent still attached, and these are released before the memory is.
    if (VisZoneResource_cl* pZone = pEntity->m_pParentZone)
        pZone->ForgetEntity(pEntity.get());
    pEntity->DeInitFunction();
    pEntity->RemoveAllComponents();
    pEntity->DetachFromParent();
    pEntity.reset();
}
