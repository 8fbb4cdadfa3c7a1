// A line (or lines) of text on a dialog; it takes no clicks of its own. A text wider than the
// label is broken into lines that fit it.
#pragma once

#include "engine/gui/VDlgControlBase.h"

class VisFont_cl;

class VTextLabel : public VDlgControlBase
{
    V_DECLARE_TYPE(VTextLabel)

public:
    VTextLabel() = default;
    VDlgControlBase* Clone() const override { return new VTextLabel(*this); }
    bool HitTest(float, float) const override { return false; }
    void OnPaint(IVRender2DInterface* pRI) override;

protected:
    VTextLabel(const VTextLabel& other) = default;

private:
    // The lines as painted, made again only when the text, the width or the font changes.
    std::string m_sLines;
    std::string m_sLinesOf;
    float m_fLinesWidth = -1.0f;
    const VisFont_cl* m_pLinesFont = nullptr;
};
