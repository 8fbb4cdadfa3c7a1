// A group of textured particles that the renderer draws each frame: quads facing the camera, or
// streaks stretched along each particle's stretch vector (rain), blended by alpha back to front
// or added onto the scene. Weather and effects fill the particles; every live group is drawn.
#pragma once

#include "engine/core/VTextureObject.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

struct VisParticle_t
{
    float m_vPosition[3] = {0, 0, 0};
    float m_fSize = 0.0f; // the quad's width
    float m_fRotation = 0.0f;
    uint8_t m_Colour[4] = {0, 0, 0, 0};
    float m_vStretch[3] = {0, 0, 0}; // a stretched particle's streak, from its tail to its head
    bool m_bValid = false;
    float m_vVelocity[3] = {0, 0, 0};
};

// One corner of a drawn particle quad, in world space.
struct VisParticleVertex_t
{
    float m_vPosition[3];
    float m_vTexCoord[2];
    uint8_t m_Colour[4];
};

class VisParticleGroup_cl
{
public:
    enum class BlendMode
    {
        Alpha,    // sorted back to front
        Additive, // in any order
    };
    static constexpr int DRAW_ALL = -1;

    explicit VisParticleGroup_cl(int iCapacity);
    virtual ~VisParticleGroup_cl();
    VisParticleGroup_cl(const VisParticleGroup_cl&) = delete;
    VisParticleGroup_cl& operator=(const VisParticleGroup_cl&) = delete;

    // The groups alive now, in the order they were made.
    static const std::vector<VisParticleGroup_cl*>& GetLiveGroups();

    int GetCapacity() const { return static_cast<int>(m_particles.size()); }
    const std::vector<VisParticle_t>& GetParticles() const { return m_particles; }

    void SetTexture(VTextureObject* pTexture) { m_spTexture = pTexture; }
    VTextureObject* GetTexture() const { return m_spTexture.GetPtr(); }
    void SetBlendMode(BlendMode eMode) { m_eBlendMode = eMode; }
    BlendMode GetBlendMode() const { return m_eBlendMode; }
    void SetStretched(bool bStretched) { m_bStretched = bStretched; }
    bool IsStretched() const { return m_bStretched; }
    // DRAW_ALL draws every valid particle, 0 none, n the valid ones among the first n.
    void SetDrawCount(int iCount) { m_iDrawCount = iCount; }
    int GetDrawCount() const { return m_iDrawCount; }

    // Two triangles (six corners) per particle to draw, seen from the camera whose right and up
    // axes are given; back to front for alpha blending.
    void BuildQuads(const glm::vec3& camera, const glm::vec3& right, const glm::vec3& up,
                    std::vector<VisParticleVertex_t>& vertices) const;
    int CountDrawn() const;

protected:
    std::vector<VisParticle_t> m_particles;

private:
    std::vector<const VisParticle_t*> Drawn() const;

    VSmartPtr<VTextureObject> m_spTexture;
    BlendMode m_eBlendMode = BlendMode::Alpha;
    bool m_bStretched = false;
    int m_iDrawCount = DRAW_ALL;
};
