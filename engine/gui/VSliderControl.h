// A horizontal slider: a value in a range, optionally in steps, shown as a knob on a track.
// Dragging the knob (or clicking the track) moves it and tells the dialog (OnValueChanged);
// SetValue from code can leave the dialog untold.
#pragma once

#include "engine/gui/VDlgControlBase.h"

class VSliderControl : public VDlgControlBase
{
    V_DECLARE_TYPE(VSliderControl)

public:
    VSliderControl() = default;
    VDlgControlBase* Clone() const override { return new VSliderControl(*this); }

    // A range with max below min is swapped; the value is kept inside it.
    void SetRange(float fMin, float fMax, int iSteps = 0);
    float GetRangeMin() const { return m_fMin; }
    float GetRangeMax() const { return m_fMax; }
    // 0: any value; n > 0: the range in n equal steps, values snap to them.
    int GetSteps() const { return m_iSteps; }
    // Clamped to the range and snapped to the steps; bNotify false leaves the dialog untold.
    // A value that is not a number is ignored.
    void SetValue(float fValue, bool bNotify = true);
    float GetValue() const { return m_fValue; }

    // The knob: its size in pixels and its picture, tinted with the state's text colour; the
    // track is the control's face.
    void SetKnobSize(float fWidth, float fHeight);
    float GetKnobSizeX() const { return m_fKnobX; }
    float GetKnobSizeY() const { return m_fKnobY; }
    void SetKnobTexture(VTextureObject* pTexture) { m_spKnobTexture = pTexture; }
    VTextureObject* GetKnobTexture() const { return m_spKnobTexture.GetPtr(); }
    // The value a cursor at that x (client pixels) points at.
    float ValueAtPoint(float fAbsX) const;

    bool OnMouseDown(VItemEvent& event) override;
    void OnMouseDrag(const VGUIUserInfo_t& user) override;
    void OnPaint(IVRender2DInterface* pRI) override;

protected:
    VSliderControl(const VSliderControl& other) = default;

private:
    float Snap(float fValue) const;
    void Notify();

    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    int m_iSteps = 0;
    float m_fValue = 0.0f;
    float m_fKnobX = 8.0f;
    float m_fKnobY = 16.0f;
    VSmartPtr<VTextureObject> m_spKnobTexture;
};
