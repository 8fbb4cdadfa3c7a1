// The base of what shapes particle motion: constraints (boxes, planes, spheres, cylinders that
// particles bounce off or stay inside) and affectors (fans, cyclones, gravity points that push
// them). Particle effects and cloth meshes hold the constraints linked to them by reference.
#pragma once

#include "engine/core/VisSceneElement_cl.h"

#include <cstdint>

class VisParticleConstraint_cl : public VisSceneElement_cl
{
    V_DECLARE_TYPE(VisParticleConstraint_cl)

public:
    // What a particle does when it hits the constraint.
    static constexpr int REFLECT = 0;
    static constexpr int BOUNCE = 1;
    static constexpr int GLIDE = 2;
    static constexpr int DESTROY = 3;

    void SetReflectBehaviour(int iBehaviour) { m_iReflectBehaviour = iBehaviour; }
    int GetReflectBehaviour() const { return m_iReflectBehaviour; }
    // The share of a particle's speed kept after a hit.
    void SetPersistance(float fPersistance) { m_fPersistance = fPersistance; }
    float GetPersistance() const { return m_fPersistance; }
    void SetReflectionNoise(float fNoise) { m_fReflectionNoise = fNoise; }
    float GetReflectionNoise() const { return m_fReflectionNoise; }
    // Bit i selects layer i of an effect; all bits by default.
    void SetAffectBitMask(uint32_t iMask) { m_iAffectBitMask = iMask; }
    uint32_t GetAffectBitMask() const { return m_iAffectBitMask; }

protected:
    VisParticleConstraint_cl(const float position[3], int iReflectBehaviour, float fPersistance);
    ~VisParticleConstraint_cl() override = default;

private:
    int m_iReflectBehaviour;
    float m_fPersistance;
    float m_fReflectionNoise = 0.0f;
    uint32_t m_iAffectBitMask = VISIBLE_ALL;
};
