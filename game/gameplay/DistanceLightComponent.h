// Fades a light by the camera's distance: its multiplier between the light fade start and end,
// and, for a night light, only while the weather has the night lights on. The weather gives one
// to each street light it finds; the component manager steps them all every frame.
#pragma once

#include "engine/core/IVObjectComponent.h"

#include <vector>

class VisLightSource_cl;

class DistanceLightComponent : public IVObjectComponent
{
    V_DECLARE_TYPE(DistanceLightComponent)

public:
    // A fade distance that was never set: that fade does not apply.
    static constexpr float UNSET = -1.0f;

    DistanceLightComponent();

    // Only lights carry it; the owner's multiplier when attached is the one faded.
    bool CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const override;
    void SetOwner(VisTypedEngineObject_cl* pOwner) override;

    // One frame for a camera at that point.
    void Update(const float cameraPosition[3]);
    // Every attached component, for the main render context's camera.
    static void UpdateAll();
    static int GetAttachedCount();

    float GetBaseMultiplier() const { return m_fBaseMultiplier; }
    // In [0, 1]: how much of the light is left at that distance (1 while no fade is set).
    float GetLightFade(float fDistance) const;

    // World units, set before attaching.
    float m_fLightFadeStart = UNSET;
    float m_fLightFadeEnd = UNSET;
    float m_fFarConeFadeStart = UNSET;
    float m_fFarConeFadeEnd = UNSET;
    float m_fNearConeFadeStart = UNSET;
    float m_fNearConeFadeEnd = UNSET;
    bool m_bIsNightLight = false;

protected:
    ~DistanceLightComponent() override;

private:
    static std::vector<DistanceLightComponent*>& Attached();

    VisLightSource_cl* m_pLight = nullptr;
    float m_fBaseMultiplier = 0.0f;
};
