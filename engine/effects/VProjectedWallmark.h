// A texture projected onto the surfaces in front of it (dirt, road paint, light spots): cone
// angles, length, fade-out range, colour with its intensity in the alpha, transparency mode.
#pragma once

#include "engine/core/VColorRef.h"
#include "engine/core/VisSceneElement_cl.h"

#include <string>

class VProjectedWallmark : public VisSceneElement_cl
{
    V_DECLARE_TYPE(VProjectedWallmark)

public:
    // Transparency modes, in the engine's numbering.
    static constexpr int TRANSPARENCY_NONE = 0;
    static constexpr int TRANSPARENCY_MODULATE = 1;
    static constexpr int TRANSPARENCY_ALPHA = 2;
    static constexpr int TRANSPARENCY_ADDITIVE = 3;
    static constexpr int TRANSPARENCY_ALPHATEST = 4;
    static constexpr int TRANSPARENCY_ADD_MODULATE = 5;
    static constexpr int TRANSPARENCY_MODULATE2X = 8;

    VProjectedWallmark() = default;

    // Degrees across the projection in its two directions.
    void SetConeAngles(float fAngleX, float fAngleY);
    float GetConeAngleX() const { return m_fConeAngleX; }
    float GetConeAngleY() const { return m_fConeAngleY; }
    void SetTexture(const char* szFile) { m_sTexture = szFile ? szFile : ""; }
    const std::string& GetTexture() const { return m_sTexture; }
    void SetLength(float fLength) { m_fLength = fLength; }
    float GetLength() const { return m_fLength; }
    void SetFadeOutRange(float fRange) { m_fFadeOutRange = fRange; }
    float GetFadeOutRange() const { return m_fFadeOutRange; }
    void SetLightmapped(bool bLightmapped) { m_bLightmapped = bLightmapped; }
    bool IsLightmapped() const { return m_bLightmapped; }
    void SetColor(VColorRef color) { m_Color = color; }
    VColorRef GetColor() const { return m_Color; }
    // 0 to 255; the colour's alpha carries the same value.
    void SetIntensity(int iIntensity) { m_iIntensity = iIntensity; }
    int GetIntensity() const { return m_iIntensity; }
    void SetTransparency(int iTransparency) { m_iTransparency = iTransparency; }
    int GetTransparency() const { return m_iTransparency; }

protected:
    ~VProjectedWallmark() override = default;

private:
    float m_fConeAngleX = 0.0f;
    float m_fConeAngleY = 0.0f;
    std::string m_sTexture;
    float m_fLength = 0.0f;
    float m_fFadeOutRange = 0.0f;
    bool m_bLightmapped = false;
    VColorRef m_Color;
    int m_iIntensity = 255;
    int m_iTransparency = TRANSPARENCY_NONE;
};
