// Questions asked of the physics world: the closest hit along a segment, blind to the bodies of
// the one object the caller asks about (its own body is no obstacle to it) and to the children
// of actors whose flags take them out of rays.
#pragma once

#include <glm/vec3.hpp>

struct VRayHit;

namespace engine::detail {

class PhysicsScene;

// Ends in centimetres, checked by the caller; false, with the hit left as it was, on no hit.
bool ClosestHit(const PhysicsScene& scene, const glm::vec3& from, const glm::vec3& to, VRayHit& hit,
                const void* pIgnore);

} // namespace engine::detail
