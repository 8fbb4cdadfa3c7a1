// The application's physics world on Bullet: static boxes and closest-hit rays for now, moving
// bodies, joints and the character capsule later. The world is in centimetres; the module scales
// to Bullet's metres at its edge, so no Bullet unit or header leaks out.
#pragma once

#include "engine/core/VisMatrix3x3.h"
#include "engine/physics/VRayHit.h"

#include <memory>

class vPhysXModule
{
public:
    // Bullet metres per world unit.
    static constexpr float WORLD_TO_PHYSICS = 0.01f;

    // The application's world, which the game's queries go through.
    static vPhysXModule& Instance();

    vPhysXModule();
    ~vPhysXModule();
    vPhysXModule(const vPhysXModule&) = delete;
    vPhysXModule& operator=(const vPhysXModule&) = delete;

    // A box that never moves: centre and half extents in world units, axes as scene objects hold
    // them. The id to remove it with; 0, with a warning, for a box without size or with a value
    // that is not finite. Ids are never reused, so a stale id cannot remove someone else's box.
    int AddStaticBox(const float center[3], const float halfExtents[3], const VisMatrix3x3& rotation = {},
                     void* pUserData = nullptr);
    // False for an id that is not (or no longer) in the world.
    bool RemoveStaticBox(int iBodyId);
    void RemoveAllBodies();
    int GetBodyCount() const;

    // The closest hit on the segment from 'from' to 'to', skipping bodies whose user pointer is
    // pIgnore (the caller's own body; null skips nothing). False, with the hit left as it was,
    // when nothing is hit, the segment has no length or an end is not finite. A ray that starts
    // inside a box does not see that box.
    bool Raycast(const float from[3], const float to[3], VRayHit& hit, const void* pIgnore = nullptr) const;

private:
    struct World;
    std::unique_ptr<World> m_pWorld;
};
