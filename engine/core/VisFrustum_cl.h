// A view frustum for visibility and perception tests: set at a position with a rotation (its
// first column the view direction, the third up), an opening angle across and one up and down,
// and a near and a far distance. Its six planes face inwards; a point is inside when it lies in
// front of (or on) every plane. The AI's perception cone and the sector list use it.
#pragma once

#include "engine/base/VVector.h"
#include "engine/core/VisBoundingBox.h"

class VisMatrix3x3;

class VisFrustum_cl
{
public:
    // Signed distance along the normal: positive in front.
    struct Plane
    {
        glm::vec3 m_vNormal{0, 0, 1};
        float m_fDistance = 0.0f; // the plane holds the points p with dot(normal, p) == distance
        float GetDistanceTo(const glm::vec3& point) const;
    };

    enum PlaneIndex
    {
        PLANE_NEAR,
        PLANE_FAR,
        PLANE_LEFT,
        PLANE_RIGHT,
        PLANE_TOP,
        PLANE_BOTTOM,
        PLANE_COUNT
    };

    // Angles are full opening angles in degrees (10 gives 5 either side of the view direction),
    // clamped to (0, 179]. A far distance below the near one is raised to it.
    void Set(const float position[3], const VisMatrix3x3& rotation, float fAngleX, float fAngleY, float fNear,
             float fFar);
    const Plane& GetPlane(int iIndex) const { return m_planes[iIndex]; }
    int GetPlaneCount() const { return PLANE_COUNT; }

    bool Contains(const float point[3]) const;
    // True when, for every plane, at least one corner of the box lies in front of it. Boxes
    // near an edge may pass without touching the frustum; none that touches it fails.
    bool Overlaps(const VisBoundingBox& box) const;
    // As above for eight corners of any box (an oriented one).
    bool Overlaps(const glm::vec3 (&corners)[8]) const;

private:
    Plane m_planes[PLANE_COUNT];
};
