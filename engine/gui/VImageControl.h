// A picture on a dialog: the state's texture stretched over the rectangle, tinted with the
// state's image colour.
#pragma once

#include "engine/gui/VDlgControlBase.h"

class VImageControl : public VDlgControlBase
{
    V_DECLARE_TYPE(VImageControl)

public:
    VImageControl() = default;
    VDlgControlBase* Clone() const override { return new VImageControl(*this); }
    // Sets the picture of all four states.
    void SetTexture(VTextureObject* pTexture) { GetLook().SetTexture(pTexture); }
    VTextureObject* GetTexture() const { return GetLook().Get(VWindowState::Normal).m_spTexture.GetPtr(); }
    void OnPaint(IVRender2DInterface* pRI) override;

protected:
    VImageControl(const VImageControl& other) = default;
};
