// The rain: a fixed number of falling streaks spread through a cube that travels with the main
// camera. Drops wrap around sideways and start again above the box when they fall out of it or
// into a rain-free volume; where they pass the ground under the camera, outside every rain-free
// volume, they leave splashes. Created by the weather manager at each scene load.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisParticleGroup_cl.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class RainExclusion;
class SplatPGroup_cl;

using RainParticle = VisParticle_t;

class RainPGroup_cl : public VisParticleGroup_cl, public IVisCallbackHandler_cl
{
public:
    using ExclusionList = std::vector<std::unique_ptr<RainExclusion>>;

    // Sizes and speeds are multiples of this scale.
    static constexpr float PARTICLE_SCALE = 0.5f;
    static constexpr const char* TEXTURE = "Weather\\RainParticle.DDS";

    // Registers on the per-frame update; a capacity or box size below 0 counts as 0.
    RainPGroup_cl(int iCapacity, float fBoxSize, const float wind[3] = nullptr);
    ~RainPGroup_cl() override;
    RainPGroup_cl(const RainPGroup_cl&) = delete;
    RainPGroup_cl& operator=(const RainPGroup_cl&) = delete;

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    // One frame of dt seconds against the given rain-free volumes.
    void Update(float dt, const ExclusionList& exclusions);

    // The height where drops land and splash; NO_GROUND (the default) lets them fall unseen.
    static constexpr float NO_GROUND = -std::numeric_limits<float>::infinity();
    void SetGroundHeight(float fHeight) { m_fGroundHeight = fHeight; }
    float GetGroundHeight() const { return m_fGroundHeight; }
    // The top of the first model or static mesh (the street, a block) straight below the camera,
    // or NO_GROUND; the owners of the rain-free volumes (vehicles, roofs) are not ground.
    float FindGroundUnderCamera(const ExclusionList& exclusions) const;
    SplatPGroup_cl& GetSplashes() const { return *m_pSplashes; }

    // Clamped to [0, 1]; the first capacity x intensity drops may live.
    void SetIntensity(float fIntensity);
    float GetIntensity() const { return m_fIntensity; }
    void SetWind(const float wind[3]);

    int GetActiveCount() const { return m_iActiveCount; }
    int GetHighestIndex() const { return m_iHighestIndex; }
    const VisBoundingBox& GetBox() const { return m_Box; }

private:
    void SetUpTemplate(const float wind[3]);
    void PlaceBox();
    void Spawn(int i, bool bAtTop);
    void SpawnVelocity(RainParticle& p) const;
    void SpawnColour(RainParticle& p) const;
    std::vector<RainExclusion*> CollectVolumes(const ExclusionList& exclusions) const;
    void WrapHorizontally(RainParticle& p) const;
    bool IsInsideAny(const RainParticle& p, const std::vector<RainExclusion*>& volumes) const;
    void Recycle(int i, const std::vector<RainExclusion*>& volumes);
    void Land(const RainParticle& p, float fHeightBefore, const std::vector<RainExclusion*>& volumes);

    RainParticle m_Template;
    float m_vWind[3] = {0, 0, 0};
    float m_fHalfSize = 0.0f;
    VisBoundingBox m_Box;
    float m_vBoxSize[3] = {0, 0, 0};
    float m_vLastCentre[3] = {0, 0, 0};
    float m_fIntensity = 0.0f;
    int m_iActiveCount = 0;
    int m_iHighestIndex = -1;
    bool m_bEmpty = false;
    float m_fSizeVariation = 0.0f;
    float m_fColourVariation = 0.0f;
    float m_fAlphaVariation = 0.0f;
    float m_fDrift = 0.0f;
    float m_fVerticalVariation = 0.0f;
    float m_fGroundHeight = NO_GROUND;
    std::unique_ptr<SplatPGroup_cl> m_pSplashes;
};
