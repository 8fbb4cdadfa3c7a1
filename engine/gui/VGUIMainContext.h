// The screen's GUI context, the one the game's windows and menus are shown in. While it is
// active the real pointer is free (not held for the camera) and the cursor follows it.
#pragma once

#include "engine/gui/IVGUIContext.h"

class VGUIMainContext : public IVGUIContext
{
public:
    explicit VGUIMainContext(VGUIManager* pManager = nullptr) : IVGUIContext(pManager) {}

    void SetActivate(bool bStatus) override;

protected:
    ~VGUIMainContext() override;
};
