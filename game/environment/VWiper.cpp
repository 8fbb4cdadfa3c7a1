/*
 * Swings a blade between two angles from the side Switch chooses, each Sweep filling the strip
 * between the line kept from the last call and the new one from BladeLine.
 */
#include "game/environment/VWiper.h"

#include "engine/core/IVRender2DInterface.h"
#include "game/environment/VRainDropletsRenderLoop.h"

#include <cmath>

void VWiper::Switch(bool bOn)
{
    m_bActive = bOn;
    m_iDirection = m_iStartDirection;
    m_fAngle = m_fStartAngle = m_iStartDirection < 0 ? m_fMaxAngle : m_fMinAngle;
}

void VWiper::BladeLine(float fAngle, float start[2], float end[2]) const
{
    // Pixel y grows downwards, hence the minus signs. With the anchor at (100, 200), lengths 50
    // and 80 and a quarter turn, the start is (100, 150); the end is (100, 70) for the upright
    // blade and (100, 120) for the radial one.
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    start[0] = m_fAnchorX + m_fStartLength * c;
    start[1] = m_fAnchorY - m_fStartLength * s;
    if (m_iAnchorSet == 0) {
        end[0] = start[0];
        end[1] = start[1] - m_fEndLength;
    } else {
        end[0] = m_fAnchorX + m_fEndLength * c;
        end[1] = m_fAnchorY - m_fEndLength * s;
    }
}

void VWiper::Sweep(float fTimeDifference, IVRender2DInterface& render)
{
    m_fAngle += float(m_iDirection) * m_fSpeed * fTimeDifference;
    // Overshoot is cut off: with a maximum of 1.5, a step to 1.55 stops at 1.5 and the next one
    // goes back.
    if (m_fAngle >= m_fMaxAngle) {
        m_iDirection = -1;
        m_fAngle = m_fMaxAngle;
    } else if (m_fAngle <= m_fMinAngle) {
        m_iDirection = 1;
        m_fAngle = m_fMinAngle;
    }
    float start[2], end[2];
    BladeLine(m_fAngle, start, end);
    if (m_bPreviousLineKnown) {
        const VColorRef color = VColorRef::FromARGB(m_iColor);
        const float* first[3] = {start, end, m_vPreviousStart};
        const float* second[3] = {end, m_vPreviousStart, m_vPreviousEnd};
        VRainDropletsRenderLoop::DrawFlatTriangle(render, first, color);
        VRainDropletsRenderLoop::DrawFlatTriangle(render, second, color);
    }
    m_vPreviousStart[0] = start[0];
    m_vPreviousStart[1] = start[1];
    m_vPreviousEnd[0] = end[0];
    m_vPreviousEnd[1] = end[1];
    m_bPreviousLineKnown = true;
}
