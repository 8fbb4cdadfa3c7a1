/*
 * Maps a cursor position to a value and a value back to a knob position. Mouse presses and drags
 * go through ValueAtPoint into SetValue, which snaps the value, stores it and tells the dialog
 * only if it changed. ValueAtPoint and OnPaint must use the same track length, the width less the
 * knob, or the knob would drift from the cursor.
 */
#include "engine/gui/VSliderControl.h"

#include "engine/core/IVRender2DInterface.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIManager.h"

#include <algorithm>
#include <cmath>

V_IMPLEMENT_TYPE(VSliderControl, VDlgControlBase)

void VSliderControl::SetRange(float fMin, float fMax, int iSteps)
{
    if (!std::isfinite(fMin) || !std::isfinite(fMax))
        return;
    m_fMin = std::min(fMin, fMax);
    m_fMax = std::max(fMin, fMax);
    m_iSteps = std::max(iSteps, 0);
    // The old value may lie outside the new range or off its steps; it is moved here without
    // telling the dialog.
    m_fValue = Snap(m_fValue);
}

float VSliderControl::Snap(float fValue) const
{
    fValue = std::clamp(fValue, m_fMin, m_fMax);
    if (m_iSteps <= 0 || m_fMax <= m_fMin)
        return fValue;
    const float fStep = (m_fMax - m_fMin) / float(m_iSteps);
    // With a range of 0 to 10 in 4 steps, a step is 2.5, so 6 is 2.4 steps, rounds to 2 and
    // becomes 5.
    return m_fMin + std::round((fValue - m_fMin) / fStep) * fStep;
}

void VSliderControl::SetValue(float fValue, bool bNotify)
{
    // Clamping would let a NaN through, as its comparisons are all false.
    if (std::isnan(fValue))
        return;
    const float fNew = Snap(fValue);
    // Dragging within one step ends here, so the dialog is not told the same value again.
    if (fNew == m_fValue)
        return;
    m_fValue = fNew;
    if (bNotify)
        Notify();
}

void VSliderControl::Notify()
{
    VDialog* pDialog = GetDialog();
    if (!pDialog)
        return;
    VItemEvent event;
    event.m_pDialog = pDialog;
    event.m_pItem = this;
    event.m_fValue = m_fValue;
    pDialog->OnValueChanged(&event);
}

void VSliderControl::SetKnobSize(float fWidth, float fHeight)
{
    m_fKnobX = std::max(fWidth, 0.0f);
    m_fKnobY = std::max(fHeight, 0.0f);
}

float VSliderControl::ValueAtPoint(float fAbsX) const
{
    const float fTrack = GetSizeX() - m_fKnobX;
    if (fTrack <= 0.0f)
        return m_fMin;
    // Half the knob is taken off so that its centre follows the cursor: 29 pixels into a slider
    // 108 wide with a knob of 8 gives (29 - 4) / 100 = 0.25.
    const float t = std::clamp((fAbsX - GetAbsPosX() - m_fKnobX * 0.5f) / fTrack, 0.0f, 1.0f);
    return Snap(m_fMin + t * (m_fMax - m_fMin));
}

bool VSliderControl::OnMouseDown(VItemEvent& event)
{
    SetValue(ValueAtPoint(event.m_fMouseX));
    return true;
}

void VSliderControl::OnMouseDrag(const VGUIUserInfo_t& user)
{
    SetValue(ValueAtPoint(user.m_fMouseX));
}

void VSliderControl::OnPaint(IVRender2DInterface* pRI)
{
    PaintFace(pRI);
    const float fRange = m_fMax - m_fMin;
    const float t = fRange > 0.0f ? (m_fValue - m_fMin) / fRange : 0.0f;
    const float x = GetAbsPosX() + t * std::max(GetSizeX() - m_fKnobX, 0.0f);
    const float y = GetAbsPosY() + (GetSizeY() - m_fKnobY) * 0.5f;
    const VControlLook::State& state = GetLook().Get(GetCurrentState());
    pRI->DrawTexturedQuad(x, y, x + m_fKnobX, y + m_fKnobY, m_spKnobTexture.GetPtr(), 0.0f, 0.0f, 1.0f, 1.0f,
                          state.m_textColor, VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha));
}
