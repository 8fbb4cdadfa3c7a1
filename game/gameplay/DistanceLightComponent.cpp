/*
 * Dims a light by its distance from the main camera. SetOwner keeps the light and the multiplier
 * it has at that moment; UpdateAll fetches the camera position once and passes it to each
 * component's Update, which scales the kept multiplier by GetLightFade. Since the result goes to
 * the light and not back into the kept value, the fade does not compound from frame to frame.
 */
#include "game/gameplay/DistanceLightComponent.h"

#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"

#include <algorithm>
#include <cmath>

V_IMPLEMENT_TYPE(DistanceLightComponent, IVObjectComponent)

V_BEGIN_VARTABLE(DistanceLightComponent)
V_VARIABLE(m_fShadowFadeStart, "-1.0", "The Distance where the Shadow fade starts")
V_VARIABLE(m_fShadowFadeEnd, "-1.0", "The Distance where the Shadow fade ends")
V_VARIABLE(m_fLightFadeStart, "-1.0", "The Distance where the Light fade starts")
V_VARIABLE(m_fLightFadeEnd, "-1.0", "The Distance where the Light fade ends")
V_VARIABLE(m_bIsNightLight, "FALSE", "Toggles the Light by Night and Day")
V_VARIABLE_ENUM(m_eCoronaScaleMode,
                "VIS_CORONASCALE_NONE,VIS_CORONASCALE_DISTANCE,VIS_CORONASCALE_VISIBLEAREA,"
                "VIS_CORONASCALE_USEFADEOUT,VIS_CORONASCALE_ROTATING",
                "VIS_CORONASCALE_DISTANCE", "The Corona Scale Mode")
V_VARIABLE(m_fCoronaScaleMultiplier, "-1.0", "The Scale of the Corona")
V_VARIABLE(m_fFarConeFadeStart, "-1.0", "")
V_VARIABLE(m_fFarConeFadeEnd, "-1.0", "")
V_VARIABLE(m_fNearConeFadeStart, "-1.0", "")
V_VARIABLE(m_fNearConeFadeEnd, "-1.0", "")
V_END_VARTABLE(DistanceLightComponent)

DistanceLightComponent::DistanceLightComponent() = default;
DistanceLightComponent::~DistanceLightComponent() = default;

int DistanceLightComponent::GetAttachedCount()
{
    return ComponentManager::Instance().m_DistanceLights.Count();
}

void DistanceLightComponent::SetOwner(VisTypedEngineObject_cl* pOwner)
{
    // A null owner clears the light but leaves the base multiplier as it was; Update then returns
    // early.
    GameplayComponent::SetOwner(pOwner);
    m_pLight = static_cast<VisLightSource_cl*>(pOwner);
    if (m_pLight)
        m_fBaseMultiplier = m_pLight->GetMultiplier();
}

void DistanceLightComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    // The stored order differs from the declaration order: the night flag and corona mode come
    // between the light fades and the cone fades. Reordering these calls would misread existing
    // data.
    for (float* p : {&m_fShadowFadeStart, &m_fShadowFadeEnd, &m_fLightFadeStart, &m_fLightFadeEnd})
        ar.Exchange(*p);
    ExchangeBoolAsInt(ar, m_bIsNightLight);
    // The mode passes through an unsigned local and is copied back, so the same lines serve
    // loading and saving.
    auto mode = static_cast<uint32_t>(m_eCoronaScaleMode);
    ar.Exchange(mode);
    m_eCoronaScaleMode = static_cast<int>(mode);
    for (float* p : {&m_fCoronaScaleMultiplier, &m_fFarConeFadeStart, &m_fFarConeFadeEnd,
                     &m_fNearConeFadeStart, &m_fNearConeFadeEnd})
        ar.Exchange(*p);
}

float DistanceLightComponent::GetLightFade(float fDistance) const
{
    // A fade the light does not set takes the world's; an end short of the start is the start.
    const GameManager& world = GameManager::Instance();
    // Start and end fall back separately, so a light may set one and take the other from the
    // world.
    const float start = m_fLightFadeStart < 0.0f ? world.m_fLightFadeStart : m_fLightFadeStart;
    const float end = std::max(start, m_fLightFadeEnd < 0.0f ? world.m_fLightFadeEnd : m_fLightFadeEnd);
    if (fDistance <= start)
        return 1.0f;
    if (fDistance > end)
        return 0.0f;
    // Start 1000 and end 3000 at distance 2500 give 500 / 2000 = 0.25. When end equals start, the
    // two returns above cover both sides, so the division by zero is not reached.
    return (end - fDistance) / (end - start);
}

void DistanceLightComponent::Update(const float cameraPosition[3])
{
    if (!m_pLight)
        return;
    const float* p = m_pLight->GetPosition();
    const float distance =
        std::hypot(p[0] - cameraPosition[0], p[1] - cameraPosition[1], p[2] - cameraPosition[2]);
    const bool switchedOn = !m_bIsNightLight || WeatherManager::Instance().m_bLightsOn;
    // Only night lights are enabled or disabled here; other lights keep whatever enabled state
    // they have.
    if (m_bIsNightLight)
        m_pLight->SetEnabled(switchedOn);
    m_pLight->SetMultiplier(switchedOn ? m_fBaseMultiplier * GetLightFade(distance) : 0.0f);
}

void DistanceLightComponent::UpdateAll()
{
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    ComponentManager::Instance().m_DistanceLights.ForEach(
        [camera](DistanceLightComponent& component) { component.Update(camera); });
}
