/*
 * Runs a fixed pool of particles for one effect layer. Update first ages the living particles,
 * which moves, grows and fades them and frees the slots of those whose time is up; Emit then
 * starts new ones in free slots. The ages sit in a vector parallel to the particles, so one index
 * serves both. An accumulator carries fractions of a particle from frame to frame.
 */
#include "engine/effects/VisParticleEffectLayer_cl.h"

#include "engine/base/VRandom.h"
#include "engine/core/VTextureManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Sideways speed as a share of the upward one, so that a plume widens as it rises.
constexpr float SPREAD = 0.25f;
constexpr float GROWTH = 1.0f; // the size doubles over a particle's life

// Maps a random value r to 2r - 1, so 0.25 becomes -0.5 and 0.75 becomes 0.5.
float Signed()
{
    return 2.0f * VRandom::RandFloat() - 1.0f;
}

} // namespace

VisParticleEffectLayer_cl::VisParticleEffectLayer_cl(const VisParticleLayerDesc& desc)
    : VisParticleGroup_cl(desc.m_iParticleCount), m_desc(desc), m_ages(m_particles.size(), 0.0f)
{
    if (!m_desc.m_sTexture.empty())
        SetTexture(VTextureManager::Instance().Load2DTextureFromFile(m_desc.m_sTexture.c_str()));
    SetBlendMode(m_desc.m_bAdditive ? BlendMode::Additive : BlendMode::Alpha);
}

int VisParticleEffectLayer_cl::CountAlive() const
{
    return static_cast<int>(std::count_if(m_particles.begin(), m_particles.end(),
                                          [](const VisParticle_t& p) { return p.m_bValid; }));
}

void VisParticleEffectLayer_cl::Age(int i, float dt)
{
    VisParticle_t& p = m_particles[i];
    m_ages[i] += dt;
    // An expired particle leaves before the fade below, whose result would otherwise drop under
    // zero and not fit a byte.
    if (m_ages[i] >= m_desc.m_fLifetime) {
        p.m_bValid = false;
        return;
    }
    const float rate = GROWTH / m_desc.m_fLifetime;
    for (int k = 0; k < 3; ++k)
        p.m_vPosition[k] += p.m_vVelocity[k] * dt;
    p.m_fSize += p.m_fSize * rate * dt;
    // Alpha falls linearly with age: at 0.5 of 2 seconds it is 255 * 0.75, cut to 191.
    p.m_Colour[3] = static_cast<uint8_t>(255.0f * (1.0f - m_ages[i] / m_desc.m_fLifetime));
}

void VisParticleEffectLayer_cl::Emit(int iCount, const float origin[3], const float axis[3], float fScaling)
{
    for (size_t i = 0; i < m_particles.size() && iCount > 0; ++i) {
        VisParticle_t& p = m_particles[i];
        if (p.m_bValid)
            continue;
        // Resets the slot, so nothing of the particle that used it before carries over.
        p = VisParticle_t();
        p.m_bValid = true;
        std::copy(origin, origin + 3, p.m_vPosition);
        p.m_fSize = m_desc.m_fSize * fScaling;
        const float speed = m_desc.m_fSpeed * fScaling;
        for (int k = 0; k < 3; ++k)
            p.m_vVelocity[k] = axis[k] * speed + Signed() * SPREAD * speed;
        std::fill(p.m_Colour, p.m_Colour + 4, uint8_t(255));
        m_ages[i] = 0.0f;
        --iCount;
    }
}

void VisParticleEffectLayer_cl::Update(float dt, const float origin[3], const float axis[3], float fScaling,
                                       bool bEmitting)
{
    // An unusable time step counts as no time, so ages cannot run backwards or become NaN.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    // Ageing comes before emission so that slots freed in this frame can be refilled in the same
    // frame.
    for (int i = 0; i < GetCapacity(); ++i)
        if (m_particles[i].m_bValid)
            Age(i, dt);
    if (!bEmitting) {
        m_fEmitAccumulator = 0.0f;
        return;
    }
    // As many a second as keep the layer at its count over a lifetime.
    m_fEmitAccumulator += dt * static_cast<float>(GetCapacity()) / m_desc.m_fLifetime;
    // With 100 particles, a lifetime of 2 and dt 0.03 the accumulator gains 1.5: one particle is
    // emitted now and 0.5 stays for the next frame.
    const int iNew = static_cast<int>(m_fEmitAccumulator);
    // The whole part is taken off even when Emit finds too few free slots, so no backlog builds
    // up.
    m_fEmitAccumulator -= static_cast<float>(iNew);
    Emit(iNew, origin, axis, fScaling);
}
