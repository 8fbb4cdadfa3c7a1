// Questions asked of the physics world: the closest hit along a segment, or every body it meets
// in distance order, blind to the bodies of the one object the caller asks about (its own body
// is no obstacle to it) and to the children of actors whose flags take them out of rays. The
// wheels ask the same with a finer filter.
#pragma once

#include <LinearMath/btVector3.h>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

class btCollisionObject;
struct VRayHit;
struct VisPhysicsRaycastHit;

namespace engine::detail {

class PhysicsActor;
class PhysicsScene;

// Ends in centimetres, checked by the caller; false, with the hit left as it was, on no hit.
bool ClosestHit(const PhysicsScene& scene, const glm::vec3& from, const glm::vec3& to, VRayHit& hit,
                const void* pIgnore);

// Whether a ray stops at this child of an actor.
using RayStopsAt = std::function<bool(const PhysicsActor& actor, int iChild)>;

// Whether a ray passes the whole of the actor with this id, asked before any of its shapes is
// tested: a wheel's own body and the bodies paired away from it cost nothing that way.
using RayPassesActor = std::function<bool(int iActorId)>;

struct PhysicsRayHit
{
    btVector3 point{0, 0, 0}; // metres
    btVector3 normal{0, 0, 1};
    float fFraction = 1.0f;
    const btCollisionObject* pObject = nullptr;
};

// Ends in metres; actors' children stop the ray where stopsAt says so, and nothing whose user
// pointer is pIgnore does, nor any actor passes names.
bool ClosestHit(const PhysicsScene& scene, const btVector3& from, const btVector3& to,
                const RayStopsAt& stopsAt, PhysicsRayHit& hit, const void* pIgnore = nullptr,
                const RayPassesActor* pPasses = nullptr);

// Ends in centimetres, checked by the caller: each body the segment meets, once, where it first
// meets it, nearest first, into hits (its storage kept for the next ray).
void AllHits(const PhysicsScene& scene, const glm::vec3& from, const glm::vec3& to, const void* pIgnore,
             std::vector<PhysicsRayHit>& hits);

// What a caller outside this library is told of a hit.
void ToRayHit(const PhysicsScene& scene, const PhysicsRayHit& found, VisPhysicsRaycastHit& hit);

} // namespace engine::detail
