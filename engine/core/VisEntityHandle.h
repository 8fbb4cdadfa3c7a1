// A link to an entity that never dangles: the entity's slot in the entity manager and the spawn
// count the slot had when the entity took it. It reads null from the entity's removal on, and
// an entity that later takes the same slot (or the same address) is not mistaken for it. Hold
// one wherever an entity that someone else owns is kept across frames.
#pragma once

#include <cstdint>

class VisBaseEntity_cl;

class VisEntityHandle
{
public:
    VisEntityHandle() = default;
    // Null, and entities the entity manager does not hold, give a handle that reads null.
    VisEntityHandle(VisBaseEntity_cl* pEntity);

    // Null once the entity is being removed or gone.
    VisBaseEntity_cl* Get() const;
    VisBaseEntity_cl* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when it was given an entity, whether that still lives or not.
    bool IsSet() const { return m_iSlot >= 0; }
    // True when it was made from this entity, also while the entity is being removed (so that
    // its DeInitFunction can find what refers to it).
    bool IsFor(const VisBaseEntity_cl* pEntity) const;
    void Reset() { *this = VisEntityHandle(); }

    bool operator==(const VisEntityHandle&) const = default;

private:
    int m_iSlot = -1;
    uint32_t m_iSpawnCount = 0;
};
