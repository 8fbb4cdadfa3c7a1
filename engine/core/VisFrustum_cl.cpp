/*
 * Builds six inward-facing planes from a position, a rotation and two opening angles, and tests
 * points and boxes against them. Set must run first: until then the planes hold their default
 * values and the tests mean nothing. Contains and both forms of Overlaps only read the planes, and
 * the box form expands its box into eight corners for the other one.
 */
#include "engine/core/VisFrustum_cl.h"

#include "engine/core/VisMatrix3x3.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <iterator>

namespace {

// An angle of 0 would fold two opposite side planes into one, and 180 would turn both to face
// straight ahead.
constexpr float kMinAngle = 0.001f;
constexpr float kMaxAngle = 179.0f;

glm::vec3 Column(const VisMatrix3x3& rotation, int iColumn)
{
    float column[3];
    rotation.GetColumn(iColumn, column);
    return ToVec3(column);
}

VisFrustum_cl::Plane PlaneThrough(const glm::vec3& normal, const glm::vec3& point)
{
    const glm::vec3 unit = glm::normalize(normal);
    return {unit, glm::dot(unit, point)};
}

// The inward normal of a side plane through the apex, tilted by half the opening angle from
// the view direction towards the side axis.
glm::vec3 SideNormal(const glm::vec3& forward, const glm::vec3& side, float fHalfAngle)
{
    // With a half angle of 45 degrees the normal is 0.707 forward minus 0.707 side: a point 10
    // ahead lies 7.07 in front, one 10 ahead and 10 to the side lies on the plane.
    return std::sin(fHalfAngle) * forward - std::cos(fHalfAngle) * side;
}

float HalfAngleRadians(float fDegrees)
{
    return glm::radians(std::clamp(fDegrees, kMinAngle, kMaxAngle)) * 0.5f;
}

} // namespace

float VisFrustum_cl::Plane::GetDistanceTo(const glm::vec3& point) const
{
    return glm::dot(m_vNormal, point) - m_fDistance;
}

void VisFrustum_cl::Set(const float position[3], const VisMatrix3x3& rotation, float fAngleX, float fAngleY,
                        float fNear, float fFar)
{
    const glm::vec3 apex = ToVec3(position);
    const glm::vec3 forward = glm::normalize(Column(rotation, 0));
    const glm::vec3 left = glm::normalize(Column(rotation, 1));
    const glm::vec3 up = glm::normalize(Column(rotation, 2));
    const float fHalfX = HalfAngleRadians(fAngleX);
    const float fHalfY = HalfAngleRadians(fAngleY);
    // A far plane nearer than the near one would leave no point inside.
    fFar = std::max(fFar, fNear);
    m_planes[PLANE_NEAR] = PlaneThrough(forward, apex + forward * fNear);
    m_planes[PLANE_FAR] = PlaneThrough(-forward, apex + forward * fFar);
    m_planes[PLANE_LEFT] = PlaneThrough(SideNormal(forward, left, fHalfX), apex);
    m_planes[PLANE_RIGHT] = PlaneThrough(SideNormal(forward, -left, fHalfX), apex);
    m_planes[PLANE_TOP] = PlaneThrough(SideNormal(forward, up, fHalfY), apex);
    m_planes[PLANE_BOTTOM] = PlaneThrough(SideNormal(forward, -up, fHalfY), apex);
}

bool VisFrustum_cl::Contains(const float point[3]) const
{
    const glm::vec3 p = ToVec3(point);
    return std::all_of(std::begin(m_planes), std::end(m_planes),
                       [&p](const Plane& plane) { return plane.GetDistanceTo(p) >= 0.0f; });
}

bool VisFrustum_cl::Overlaps(const glm::vec3 (&corners)[8]) const
{
    return std::all_of(std::begin(m_planes), std::end(m_planes), [&corners](const Plane& plane) {
        return std::any_of(std::begin(corners), std::end(corners),
                           [&plane](const glm::vec3& corner) { return plane.GetDistanceTo(corner) >= 0.0f; });
    });
}

bool VisFrustum_cl::Overlaps(const VisBoundingBox& box) const
{
    if (!box.IsValid())
        return false;
    glm::vec3 corners[8];
    // The bits of i pick max or min per axis: i = 5 takes max x, min y and max z.
    for (int i = 0; i < 8; ++i)
        corners[i] = {(i & 1) ? box.max[0] : box.min[0], (i & 2) ? box.max[1] : box.min[1],
                      (i & 4) ? box.max[2] : box.min[2]};
    return Overlaps(corners);
}
