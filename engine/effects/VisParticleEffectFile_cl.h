// A particle effect file as loaded once by the particle group manager: its layers (name,
// texture, particle count and how the particles look and move). Effect instances in the scene
// are made from it.
#pragma once

#include "engine/base/VRefCounter.h"

#include <string>
#include <vector>

class VisParticleEffect_cl;

struct VisParticleLayerDesc
{
    std::string m_sName;
    std::string m_sTexture;
    int m_iParticleCount = 0;
    float m_fLifetime = 2.0f; // seconds, above 0
    float m_fSize = 20.0f;    // at birth, world units
    float m_fSpeed = 50.0f;   // along the effect's up axis, units per second
    bool m_bAdditive = false; // added onto the scene instead of blended by alpha
};

class VisParticleEffectFile_cl : public VRefCounter
{
public:
    // A layer that asks for more particles gets these, with a warning.
    static constexpr int MAX_LAYER_PARTICLES = 10000;
    // What one file makes at most: its first layers (as many as a constraint's mask can select), with
    // particles until the total is reached; the rest is left out with one warning.
    static constexpr int MAX_LAYERS = 32;
    static constexpr int MAX_EFFECT_PARTICLES = 20000;

    // Null when the file is missing, is not well-formed or its root is not "particleeffect".
    static VisParticleEffectFile_cl* ReadFile(const char* szFile);

    const std::string& GetFileName() const { return m_sFileName; }
    const std::vector<VisParticleLayerDesc>& GetLayers() const { return m_layers; }

    // A new instance in the scene's element list at the position, turned by the Euler angles.
    VisParticleEffect_cl* CreateParticleEffectInstance(const float position[3], const float euler[3]);

protected:
    ~VisParticleEffectFile_cl() override = default;

private:
    explicit VisParticleEffectFile_cl(const char* szFile) : m_sFileName(szFile) {}

    std::string m_sFileName;
    std::vector<VisParticleLayerDesc> m_layers;
};
