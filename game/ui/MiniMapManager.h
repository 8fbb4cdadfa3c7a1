// Stand-in: the minimap of the HUD. Registered by the plug-in; DeInit releases its masks and is
// safe to call repeatedly.
#pragma once

#include "game/core/Manager.h"

class VEventSet;

class MiniMapManager : public Manager<MiniMapManager>
{
public:
    static const VEventSet& GetEvents();

    void Register();
    void Init(float fScale) { m_fScale = fScale; }
    void DeInit();
    float m_fScale = 0.0f;
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
};
