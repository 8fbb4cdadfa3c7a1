// A cyclone that whirls particles around an axis within a radius and a length along it.
#pragma once

#include "engine/effects/VisParticleConstraint_cl.h"

class VisParticleAffectorCyclone_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleAffectorCyclone_cl)

public:
    VisParticleAffectorCyclone_cl(const float position[3], const float axis[3], float fRadius,
                                  float fIntensity);

    const float* GetAxis() const { return m_vAxis; }
    float GetRadius() const { return m_fRadius; }
    float GetIntensity() const { return m_fIntensity; }
    void SetLength(float fLength) { m_fLength = fLength; }
    float GetLength() const { return m_fLength; }

protected:
    ~VisParticleAffectorCyclone_cl() override = default;

private:
    float m_vAxis[3];
    float m_fRadius;
    float m_fIntensity;
    float m_fLength = 0.0f;
};
