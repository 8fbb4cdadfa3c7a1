// A plane particles bounce off: the points p with normal . p + distance = 0, infinite or a
// rectangle of the given size around the constraint's position.
#pragma once

#include "engine/effects/VisParticleConstraint_cl.h"

class VisParticleConstraintPlane_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleConstraintPlane_cl)

public:
    VisParticleConstraintPlane_cl(const float position[3], const float normal[3], float fDistance,
                                  int iReflectBehaviour, float fPersistance);

    const float* GetNormal() const { return m_vNormal; }
    float GetDistance() const { return m_fDistance; }
    void SetInfiniteExtent(bool bInfinite) { m_bInfiniteExtent = bInfinite; }
    bool HasInfiniteExtent() const { return m_bInfiniteExtent; }
    void SetPlaneSize(float fSizeX, float fSizeY);
    float GetPlaneSizeX() const { return m_fSizeX; }
    float GetPlaneSizeY() const { return m_fSizeY; }

protected:
    ~VisParticleConstraintPlane_cl() override = default;

private:
    float m_vNormal[3];
    float m_fDistance;
    bool m_bInfiniteExtent = true;
    float m_fSizeX = 0.0f;
    float m_fSizeY = 0.0f;
};
