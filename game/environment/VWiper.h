// One wiper blade painting the flat normal into a droplet window as it sweeps. The wiper
// components fill and switch it; the droplet loop it is handed to owns it.
#pragma once

#include <cstdint>
#include <memory>

class IVRender2DInterface;

struct VWiper
{
    static constexpr uint32_t FLAT_NORMAL = 0xff8080ff; // red 128, green 128, blue 255, alpha 255

    float m_fAnchorX = 0.0f; // pivot, in the window texture's pixels
    float m_fAnchorY = 0.0f;
    float m_fStartLength = 0.0f;
    float m_fEndLength = 0.0f;
    float m_fMinAngle = 0.0f; // radians
    float m_fMaxAngle = 0.0f;
    float m_fAngle = 0.0f;
    float m_fStartAngle = 0.0f;
    int m_iStartDirection = 0; // +1 starts at the minimum angle, -1 at the maximum
    int m_iDirection = 0;
    float m_fSpeed = 0.0f; // radians per second
    bool m_bPreviousLineKnown = false;
    float m_vPreviousStart[2] = {0, 0};
    float m_vPreviousEnd[2] = {0, 0};
    uint32_t m_iColor = FLAT_NORMAL;
    int m_iAnchorSet = 0; // 0 an upright blade on a swinging arm, 1 a radial blade
    bool m_bActive = false;

    // Switching either way restarts the sweep at the starting side.
    void Switch(bool bOn);
    // Moves the blade and paints what it swept since the last step.
    void Sweep(float fTimeDifference, IVRender2DInterface& render);

private:
    void BladeLine(float fAngle, float start[2], float end[2]) const;
};

// What a wiper component keeps of its blade: it locks to nothing once the droplet loop that owns
// the blade is gone, so a late switch does nothing.
using VWiperHandle = std::weak_ptr<VWiper>;
