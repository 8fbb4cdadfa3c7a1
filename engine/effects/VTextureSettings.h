// How textures are sampled: the default filter mode (7 trilinear, 8 anisotropic), the maximum
// anisotropy and the LOD bias, as the graphics settings choose them.
#pragma once

class VTextureSettings
{
public:
    static constexpr int FILTER_TRILINEAR = 7;
    static constexpr int FILTER_ANISOTROPIC = 8;

    static VTextureSettings& Instance();

    void SetDefaultFilterMode(int iMode) { m_iDefaultFilterMode = iMode; }
    int GetDefaultFilterMode() const { return m_iDefaultFilterMode; }
    void SetMaxAnisotropy(float fAnisotropy) { m_fMaxAnisotropy = fAnisotropy; }
    float GetMaxAnisotropy() const { return m_fMaxAnisotropy; }
    void SetLodBias(float fBias) { m_fLodBias = fBias; }
    float GetLodBias() const { return m_fLodBias; }

private:
    int m_iDefaultFilterMode = FILTER_TRILINEAR;
    float m_fMaxAnisotropy = 1.0f;
    float m_fLodBias = 0.0f;
};
