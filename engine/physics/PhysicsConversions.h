// Crossing into Bullet and back: world centimetres become Bullet metres here and nowhere else,
// and glm and the scene's matrices become Bullet's types. Included by this library's sources only.
#pragma once

#include "engine/base/VUnits.h"
#include "engine/core/VisMatrix3x3.h"

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>
#include <glm/vec3.hpp>

namespace engine::detail {

inline btVector3 ToPhysics(const glm::vec3& vCentimetres)
{
    return btVector3(VUnits::ToMetres(vCentimetres.x), VUnits::ToMetres(vCentimetres.y),
                     VUnits::ToMetres(vCentimetres.z));
}

inline glm::vec3 ToWorld(const btVector3& vMetres)
{
    return glm::vec3(VUnits::ToCentimetres(float(vMetres.x())), VUnits::ToCentimetres(float(vMetres.y())),
                     VUnits::ToCentimetres(float(vMetres.z())));
}

inline btMatrix3x3 ToPhysics(const VisMatrix3x3& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}

} // namespace engine::detail
