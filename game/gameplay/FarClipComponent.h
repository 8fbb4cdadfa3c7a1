// A trigger box that changes the clip planes and the fog distance while the player is inside
// it, or near it in distance mode.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class FarClipComponent : public GameplayComponent<FarClipComponent, &ComponentManager::m_FarClips>
{
    V_DECLARE_TYPE(FarClipComponent)
    V_DECLARE_VARTABLE

public:
    FarClipComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    float m_fFarClipDistance = 32000.0f;
    float m_fNearClipDistance = 5.0f;
    float m_fFogDistance = 32000.0f;
    bool m_bActivateByTrigger = true;
    float m_fActivationDistance = 0.0f;

protected:
    ~FarClipComponent() override;
};
