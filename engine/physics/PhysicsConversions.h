// Crossing into Bullet and back: world centimetres become Bullet metres here and nowhere else,
// and glm and the scene's matrices become Bullet's types. Included by this library's sources only.
#pragma once

#include "engine/base/VUnits.h"
#include "engine/base/VVector.h"
#include "engine/core/VisMatrix3x3.h"

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/vec3.hpp>

#include <cmath>

namespace engine::detail {

inline btVector3 ToPhysics(const glm::vec3& vCentimetres)
{
    return btVector3(VUnits::ToMetres(vCentimetres.x), VUnits::ToMetres(vCentimetres.y),
                     VUnits::ToMetres(vCentimetres.z));
}

inline btVector3 ToPhysics(const float vCentimetres[3])
{
    return ToPhysics(ToVec3(vCentimetres));
}

inline glm::vec3 ToWorld(const btVector3& vMetres)
{
    return glm::vec3(VUnits::ToCentimetres(float(vMetres.x())), VUnits::ToCentimetres(float(vMetres.y())),
                     VUnits::ToCentimetres(float(vMetres.z())));
}

inline void ToWorld(const btVector3& vMetres, float out[3])
{
    FromVec3(ToWorld(vMetres), out);
}

inline btMatrix3x3 ToPhysics(const VisMatrix3x3& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}

inline VisMatrix3x3 ToWorld(const btMatrix3x3& m)
{
    VisMatrix3x3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.m[r][c] = float(m[r][c]);
    return out;
}

inline btTransform ToPhysics(const VisMatrix3x3& rotation, const float position[3])
{
    return btTransform(ToPhysics(rotation), ToPhysics(position));
}

inline bool IsFinite(const float v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

inline bool IsFinite(const VisMatrix3x3& m)
{
    for (const auto& row : m.m)
        if (!IsFinite(row))
            return false;
    return true;
}

inline bool HasSize(const float halfExtents[3])
{
    return halfExtents[0] > 0.0f && halfExtents[1] > 0.0f && halfExtents[2] > 0.0f;
}

// A box Bullet can make: given, finite, with a size along every axis.
inline bool IsBox(const float center[3], const float halfExtents[3])
{
    return center && halfExtents && IsFinite(center) && IsFinite(halfExtents) && HasSize(halfExtents);
}

} // namespace engine::detail
