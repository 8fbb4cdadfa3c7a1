#include "game/gameplay/DistanceLightComponent.h"

#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/environment/WeatherManager.h"

#include <algorithm>
#include <cmath>

V_IMPLEMENT_TYPE(DistanceLightComponent, IVObjectComponent)

DistanceLightComponent::DistanceLightComponent() = default;

DistanceLightComponent::~DistanceLightComponent()
{
    std::erase(Attached(), this);
}

std::vector<DistanceLightComponent*>& DistanceLightComponent::Attached()
{
    // Never destroyed: lights, and so their components, may outlive static destruction.
    static auto* s_pAttached = new std::vector<DistanceLightComponent*>;
    return *s_pAttached;
}

int DistanceLightComponent::GetAttachedCount()
{
    return static_cast<int>(Attached().size());
}

bool DistanceLightComponent::CanAttachToObject(VisTypedEngineObject_cl* pObject, std::string& sError) const
{
    if (pObject && pObject->IsOfType(&VisLightSource_cl::s_Type))
        return true;
    sError = "a distance light fades lights only";
    return false;
}

void DistanceLightComponent::SetOwner(VisTypedEngineObject_cl* pOwner)
{
    IVObjectComponent::SetOwner(pOwner);
    std::erase(Attached(), this);
    m_pLight = pOwner && pOwner->IsOfType(&VisLightSource_cl::s_Type)
                   ? static_cast<VisLightSource_cl*>(pOwner)
                   : nullptr;
    if (!m_pLight)
        return;
    m_fBaseMultiplier = m_pLight->GetMultiplier();
    Attached().push_back(this);
}

float DistanceLightComponent::GetLightFade(float fDistance) const
{
    if (m_fLightFadeStart < 0.0f || m_fLightFadeEnd < 0.0f || fDistance <= m_fLightFadeStart)
        return 1.0f;
    // Equal distances switch the light off at once past them instead of dividing by nothing.
    if (m_fLightFadeEnd <= m_fLightFadeStart)
        return fDistance < m_fLightFadeEnd ? 1.0f : 0.0f;
    return std::clamp((m_fLightFadeEnd - fDistance) / (m_fLightFadeEnd - m_fLightFadeStart), 0.0f, 1.0f);
}

void DistanceLightComponent::Update(const float cameraPosition[3])
{
    if (!m_pLight)
        return;
    const float* p = m_pLight->GetPosition();
    const float distance =
        std::hypot(p[0] - cameraPosition[0], p[1] - cameraPosition[1], p[2] - cameraPosition[2]);
    const bool switchedOn = !m_bIsNightLight || WeatherManager::Instance().m_bLightsOn;
    if (m_bIsNightLight)
        m_pLight->SetEnabled(switchedOn);
    m_pLight->SetMultiplier(switchedOn ? m_fBaseMultiplier * GetLightFade(distance) : 0.0f);
}

void DistanceLightComponent::UpdateAll()
{
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    // A copy: an update never detaches, but a light removed from a handler would.
    const std::vector<DistanceLightComponent*> attached = Attached();
    for (DistanceLightComponent* pComponent : attached)
        pComponent->Update(camera);
}
