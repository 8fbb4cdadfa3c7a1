// The rain's splashes: small rings that open where drops land on the ground and fade within a
// fraction of a second. The rain group hands it its landings; only one in so many of them
// (the splash value) leaves a ring, so the splashes stay few however heavy the rain.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/core/VisParticleGroup_cl.h"

#include <cstdint>
#include <vector>

class SplatPGroup_cl : public VisParticleGroup_cl, public IVisCallbackHandler_cl
{
public:
    static constexpr const char* TEXTURE = "Weather\\RainSplat.DDS";
    static constexpr int MAX_FREE_INDICES = 256;
    static constexpr float DEFAULT_SPLASH_VALUE = 0.1f;

    // Registers on the per-frame update; a capacity below 0 counts as 0.
    explicit SplatPGroup_cl(int iCapacity);
    ~SplatPGroup_cl() override;
    SplatPGroup_cl(const SplatPGroup_cl&) = delete;
    SplatPGroup_cl& operator=(const SplatPGroup_cl&) = delete;

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    // One frame of dt seconds: the rings grow and fade, the faded ones free their place.
    void Update(float dt);

    // A drop of that colour landed at the point: with the chance of the splash value a ring opens
    // there. False when none opened (by chance, or every place is taken).
    bool Land(const float position[3], const uint8_t colour[4]);

    // The share of landings that splash, clamped to [0, 1].
    void SetSplashValue(float fValue);
    float GetSplashValue() const { return m_fSplashValue; }
    int GetUsedCount() const { return m_iUsedCount; }
    int GetFreeIndexCount() const { return static_cast<int>(m_FreeIndices.size()); }

private:
    int TakeIndex();
    void Free(int i);

    int m_iUsedCount = 0;
    std::vector<uint16_t> m_FreeIndices;
    float m_fSplashValue = DEFAULT_SPLASH_VALUE;
};
