// The world's ray test for the scene's queries and the wheels: Bullet's own for every shape but
// the box, which it finds by convex casting, decimetres out or not at all on a box kilometres
// across and rounded by its margin at every edge; a box, alone or a child of a compound, is
// hit here exactly on its faces.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace engine::detail {

// As btCollisionWorld::rayTest: the callback sees every object the broadphase finds along the
// ray and its needsCollision lets through, with the child of a compound it hit.
void CastRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

} // namespace engine::detail
