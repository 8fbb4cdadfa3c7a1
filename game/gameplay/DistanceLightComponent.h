// Fades a light by the camera's distance: its multiplier between the light fade start and end,
// and, for a night light, only while the weather has the night lights on. The weather gives one
// to each street light it finds; the component manager steps them all every frame.
#pragma once

#include "game/gameplay/GameplayComponent.h"

class VisLightSource_cl;

class DistanceLightComponent
    : public GameplayComponent<DistanceLightComponent, &ComponentManager::m_DistanceLights>
{
    V_DECLARE_TYPE(DistanceLightComponent)
    V_DECLARE_VARTABLE

public:
    // A fade distance that was never set: the world's default of Config\World.xml applies.
    static constexpr float UNSET = -1.0f;

    enum CoronaScaleMode
    {
        VIS_CORONASCALE_NONE = 0,
        VIS_CORONASCALE_DISTANCE = 1,
        VIS_CORONASCALE_VISIBLEAREA = 2,
        VIS_CORONASCALE_USEFADEOUT = 3,
        VIS_CORONASCALE_ROTATING = 4
    };

    DistanceLightComponent();

    // Only lights carry it; the owner's multiplier when attached is the one faded.
    void SetOwner(VisTypedEngineObject_cl* pOwner) override;
    void ExchangeFields(VArchive& ar, uint8_t version);

    // One frame for a camera at that point.
    void Update(const float cameraPosition[3]);
    // Every attached component, in the component manager's order, for the main render
    // context's camera.
    static void UpdateAll();
    static int GetAttachedCount();

    float GetBaseMultiplier() const { return m_fBaseMultiplier; }
    // In [0, 1]: how much of the light is left at that distance.
    float GetLightFade(float fDistance) const;

    // World units, set before attaching.
    float m_fShadowFadeStart = UNSET;
    float m_fShadowFadeEnd = UNSET;
    float m_fLightFadeStart = UNSET;
    float m_fLightFadeEnd = UNSET;
    float m_fFarConeFadeStart = UNSET;
    float m_fFarConeFadeEnd = UNSET;
    float m_fNearConeFadeStart = UNSET;
    float m_fNearConeFadeEnd = UNSET;
    bool m_bIsNightLight = false;
    int m_eCoronaScaleMode = VIS_CORONASCALE_DISTANCE;
    float m_fCoronaScaleMultiplier = UNSET;

protected:
    ~DistanceLightComponent() override;

private:
    VisLightSource_cl* m_pLight = nullptr;
    float m_fBaseMultiplier = 0.0f;
};
