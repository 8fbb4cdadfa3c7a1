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

    // One frame: in trigger mode while the camera is inside the owner box, else by the camera's
    // distance from the owner.
    void Update();
    // The city's own view, which every far clip restores, is taken at the first update of any of
    // them after the world's graphics have set it; setting them again forgets it.
    static void ForgetCityView();

    // Runtime
    enum AppliedState
    {
        STATE_NONE = 0,
        STATE_APPLIED = 1,
        STATE_RESTORED = -1
    };
    int m_iState = STATE_NONE;

protected:
    ~FarClipComponent() override;

private:
    struct ViewSettings
    {
        float fNearClip, fFarClip, fFogDistance;
    };
    static ViewSettings Current();
    static void Set(const ViewSettings& view);
    static const ViewSettings& CityView();

    static bool s_bCityViewCaptured;
    static ViewSettings s_CityView;
};
