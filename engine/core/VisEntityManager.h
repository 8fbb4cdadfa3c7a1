// The scene's entities: created by class name, owned here until removed, found by object key,
// and thought once per frame. Removal during a frame (from a think function, an event handler
// or a nested modal frame) waits for the end of the outermost frame, so no code that is still
// running on an entity sees it destroyed. Every entity has a slot here whose spawn count
// VisEntityHandle checks, so a handle never reads an entity that took the slot later.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class VisBaseEntity_cl;
struct VType;

class VisEntityManager
{
public:
    static VisEntityManager& Instance();

    VisEntityManager(const VisEntityManager&) = delete;
    VisEntityManager& operator=(const VisEntityManager&) = delete;

    // Null, with a warning, for an unknown or non-entity class. The property string is set with
    // SetVariablesByString before InitFunction runs. Null model and property string are allowed.
    VisBaseEntity_cl* CreateEntity(const char* szClassName, const float position[3],
                                   const char* szModelFile = nullptr, const char* szPropertyString = nullptr);

    // As above, with setUp run on the new entity before its InitFunction (the scene loader sets
    // the shape's properties there).
    VisBaseEntity_cl* CreateEntityWith(const char* szClassName,
                                       const std::function<void(VisBaseEntity_cl&)>& setUp);
    // True when the class exists, can be created and is an entity class; says nothing.
    static bool IsEntityClass(const char* szClassName);

    // The first live entity in creation order; null when none has the key.
    VisBaseEntity_cl* FindEntityByKey(const char* szKey, bool bIgnoreCase = false) const;
    // The first live entity in creation order with that unique id; null for 0 or none.
    VisBaseEntity_cl* FindEntityByUniqueID(uint64_t iID) const;
    // Live entities (not being removed) in creation order; a copy, safe to walk while removing.
    std::vector<VisBaseEntity_cl*> GetEntities() const;
    // The same walk without the copy, for what runs every frame: the visit creates and removes
    // no entity.
    template <class Visit> void ForEachEntity(Visit&& visit) const
    {
        for (size_t i = 0; i < m_entities.size(); ++i)
            if (VisBaseEntity_cl* pEntity = m_entities[i].get(); !IsBeingRemoved(*pEntity))
                visit(pEntity);
    }
    int GetEntityCount() const { return static_cast<int>(m_entities.size()) - m_iPendingRemovals; }
    // By address: an entity created where a removed one lay counts as the same. Code that keeps
    // an entity across frames holds a VisEntityHandle instead.
    bool Contains(const VisBaseEntity_cl* pEntity) const;

    // De-init, detach, destroy. Deferred while a frame or a think pass runs; immediate otherwise.
    // An entity that is not live (unknown, or already being removed) is ignored. Entities whose
    // removal waited are destroyed in creation order.
    void RemoveEntity(VisBaseEntity_cl* pEntity);
    void RemoveAll();

    // ThinkFunction of each live entity whose think status is on, in creation order. Entities
    // created during the pass think from the next one on.
    void RunThinkFunctions();
    // The animation controls of every live entity, one frame of that many seconds on.
    void AdvanceAnimations(float fTimeDelta);
    // Destroys the entities whose removal was deferred; does nothing while a frame runs, so a
    // nested frame cannot destroy an entity an outer frame is still using.
    void ProcessDeferredRemovals();

    // VisionApp_cl::Run brackets every frame with these; frames nest. Outside a frame they also
    // batch many removals into one pass (a zone unload).
    void BeginFrame() { ++m_iFrameDepth; }
    void EndFrame();
    bool IsInFrame() const { return m_iFrameDepth > 0; }

private:
    friend class VisEntityHandle;

    struct Slot
    {
        VisBaseEntity_cl* pEntity = nullptr;
        uint32_t iSpawnCount = 0; // entities that took the slot so far
    };

    VisEntityManager();
    ~VisEntityManager() = default;

    static const VType* FindEntityType(const char* szClassName, bool bWarn);
    void Destroy(std::unique_ptr<VisBaseEntity_cl> pEntity);

    bool IsLive(const VisBaseEntity_cl* pEntity) const;
    static bool IsBeingRemoved(const VisBaseEntity_cl& entity);
    void TakeSlot(VisBaseEntity_cl& entity);
    void FreeSlot(const VisBaseEntity_cl& entity);
    // The live entity that took the slot as its iSpawnCount-th; else null.
    VisBaseEntity_cl* GetEntityInSlot(int iSlot, uint32_t iSpawnCount) const;

    // In creation order; entities being removed stay here, marked, until they are destroyed.
    std::vector<std::unique_ptr<VisBaseEntity_cl>> m_entities;
    std::unordered_set<const VisBaseEntity_cl*> m_index; // everything in m_entities
    std::vector<Slot> m_slots;
    std::vector<int> m_freeSlots;
    int m_iPendingRemovals = 0;
    int m_iFrameDepth = 0;
    uint64_t m_iAssignedIDs = 0;
};
