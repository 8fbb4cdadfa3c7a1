// The render loop of a film window. The film is computed by the window itself into its alpha
// texture, so the loop draws nothing.
#pragma once

#include "engine/core/IVisRenderLoop_cl.h"

class VTextureObject;

class VFilmRenderLoop : public IVisRenderLoop_cl
{
    V_DECLARE_TYPE(VFilmRenderLoop)

public:
    VFilmRenderLoop(int iWidth = 0, int iHeight = 0);

    void OnDoRenderLoop(void*) override {}

    int m_iWidth;
    int m_iHeight;
    VSmartPtr<VTextureObject> m_spNoiseTexture;
    bool m_bClearRequested = true;

protected:
    ~VFilmRenderLoop() override;
};
