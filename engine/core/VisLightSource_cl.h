// A light in the scene: point, directional or spot, with its multiplier, colour, radius,
// influence masks, shadow and corona flags, textures and colour animation. Prefabs and the
// weather's light switching set it; headless it is the state a renderer would light with.
#pragma once

#include "engine/core/VColorRef.h"
#include "engine/core/VisSceneElement_cl.h"

#include <string>

class VisLightSource_cl : public VisSceneElement_cl
{
    V_DECLARE_TYPE(VisLightSource_cl)

public:
    // The engine's light type numbers.
    static constexpr int TYPE_POINT = 1;
    static constexpr int TYPE_DIRECTIONAL = 3;
    static constexpr int TYPE_SPOTLIGHT = 5;

    explicit VisLightSource_cl(int iType = TYPE_POINT, float fMultiplier = 1.0f);

    int GetType() const { return m_iType; }
    // A switched-off light keeps all its settings and lights nothing.
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetStatic(bool bStatic) { m_bStatic = bStatic; }
    bool IsStatic() const { return m_bStatic; }
    void SetMultiplier(float fMultiplier) { m_fMultiplier = fMultiplier; }
    float GetMultiplier() const { return m_fMultiplier; }
    void SetColor(VColorRef color) { m_Color = color; }
    VColorRef GetColor() const { return m_Color; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    float GetRadius() const { return m_fRadius; }

    void SetLightInfluenceBitMasks(uint32_t iWorldMask, uint32_t iObjectMask);
    uint32_t GetWorldInfluenceBitMask() const { return m_iWorldInfluenceMask; }
    uint32_t GetObjectInfluenceBitMask() const { return m_iObjectInfluenceMask; }
    void SetFlag_CastShadows(bool bWorldShadows, bool bModelShadows);
    bool GetCastWorldShadows() const { return m_bCastWorldShadows; }
    bool GetCastModelShadows() const { return m_bCastModelShadows; }

    void SetAttenuationTexture(const char* szFile) { m_sAttenuationTexture = szFile ? szFile : ""; }
    const std::string& GetAttenuationTexture() const { return m_sAttenuationTexture; }
    // Spot lights: the cone's opening in degrees and the picture it projects.
    void SetProjectionAngle(float fAngle) { m_fProjectionAngle = fAngle; }
    float GetProjectionAngle() const { return m_fProjectionAngle; }
    void SetProjectionTexture(const char* szFile) { m_sProjectionTexture = szFile ? szFile : ""; }
    const std::string& GetProjectionTexture() const { return m_sProjectionTexture; }

    void SetFlag_Corona(bool bCorona) { m_bCorona = bCorona; }
    bool GetFlag_Corona() const { return m_bCorona; }
    void SetFlag_LensFlares(bool bLensFlares) { m_bLensFlares = bLensFlares; }
    bool GetFlag_LensFlares() const { return m_bLensFlares; }
    void SetCoronaTexture(const char* szFile) { m_sCoronaTexture = szFile ? szFile : ""; }
    const std::string& GetCoronaTexture() const { return m_sCoronaTexture; }

    void EnableColorAnimations(bool bEnable) { m_bColorAnimations = bEnable; }
    bool AreColorAnimationsEnabled() const { return m_bColorAnimations; }
    void EnableIntensityAnimations(bool bEnable) { m_bIntensityAnimations = bEnable; }
    bool AreIntensityAnimationsEnabled() const { return m_bIntensityAnimations; }
    // The curve is a texture or curve name; timing is the period in seconds, phase in [0, 1).
    void SetAnimationCurve(const char* szCurve, float fTiming, float fPhase);
    const std::string& GetAnimationCurve() const { return m_sAnimationCurve; }
    float GetAnimationTiming() const { return m_fAnimationTiming; }
    float GetAnimationPhase() const { return m_fAnimationPhase; }

protected:
    ~VisLightSource_cl() override = default;

private:
    int m_iType;
    float m_fMultiplier;
    bool m_bEnabled = true;
    bool m_bStatic = false;
    VColorRef m_Color;
    float m_fRadius = 0.0f;
    uint32_t m_iWorldInfluenceMask = VISIBLE_ALL;
    uint32_t m_iObjectInfluenceMask = VISIBLE_ALL;
    bool m_bCastWorldShadows = false;
    bool m_bCastModelShadows = false;
    std::string m_sAttenuationTexture;
    float m_fProjectionAngle = 0.0f;
    std::string m_sProjectionTexture;
    bool m_bCorona = false;
    bool m_bLensFlares = false;
    std::string m_sCoronaTexture;
    bool m_bColorAnimations = false;
    bool m_bIntensityAnimations = false;
    std::string m_sAnimationCurve;
    float m_fAnimationTiming = 0.0f;
    float m_fAnimationPhase = 0.0f;
};
