// The global fog: the distance at which the fog is complete, set from the view-distance step of
// the world configuration. Headless it is kept as data.
#pragma once

class VFogSettings
{
public:
    static VFogSettings& Instance();

    void SetFogRange(float fRange) { m_fFogRange = fRange; }
    float GetFogRange() const { return m_fFogRange; }

private:
    float m_fFogRange = 0.0f;
};
