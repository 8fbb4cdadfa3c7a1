// One layer of a particle effect in the scene, drawn as an engine particle group: its particles
// leave the effect's origin along the effect's up axis, spreading a little, grow and fade out over
// their lifetime; while the effect emits, new ones keep the layer at its particle count.
#pragma once

#include "engine/core/VisParticleGroup_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"

#include <vector>

class VisParticleEffectLayer_cl : public VisParticleGroup_cl
{
public:
    explicit VisParticleEffectLayer_cl(const VisParticleLayerDesc& desc);

    // One frame of dt seconds; fScaling multiplies the particles' size and speed.
    void Update(float dt, const float origin[3], const float axis[3], float fScaling, bool bEmitting);
    int CountAlive() const;

private:
    void Emit(int iCount, const float origin[3], const float axis[3], float fScaling);
    void Age(int i, float dt);

    VisParticleLayerDesc m_desc;
    std::vector<float> m_ages; // seconds, per particle
    float m_fEmitAccumulator = 0.0f;
};
