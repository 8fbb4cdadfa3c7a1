// A fan that blows particles along an axis within a cone, with some randomness.
#pragma once

#include "engine/effects/VisParticleConstraint_cl.h"

// Of the fan's own values only the randomness can change after construction.
class VisParticleAffectorFan_cl : public VisParticleConstraint_cl
{
    V_DECLARE_TYPE(VisParticleAffectorFan_cl)

public:
    VisParticleAffectorFan_cl(const float position[3], const float axis[3], float fConeAngle,
                              float fIntensity);

    // Points into the fan itself, so it must not be used after the fan is gone.
    const float* GetAxis() const { return m_vAxis; }
    float GetConeAngle() const { return m_fConeAngle; }
    float GetIntensity() const { return m_fIntensity; }
    void SetRandomness(float fRandomness) { m_fRandomness = fRandomness; }
    float GetRandomness() const { return m_fRandomness; }

protected:
    // Protected, which keeps outside code from deleting a fan directly.
    ~VisParticleAffectorFan_cl() override = default;

private:
    float m_vAxis[3];
    float m_fConeAngle;
    float m_fIntensity;
    // Not a constructor argument, so it stays 0 until SetRandomness is called.
    float m_fRandomness = 0.0f;
};
