// Questions asked of the physics world: the closest hit along a segment, blind to the bodies of
// the one object the caller asks about (its own body is no obstacle to it).
#pragma once

#include <glm/vec3.hpp>

class btCollisionWorld;
struct VRayHit;

namespace engine::detail {

// Ends in centimetres, checked by the caller; false, with the hit left as it was, on no hit.
bool ClosestHit(const btCollisionWorld& world, const glm::vec3& from, const glm::vec3& to, VRayHit& hit,
                const void* pIgnore);

} // namespace engine::detail
