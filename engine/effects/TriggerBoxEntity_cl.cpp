#include "engine/effects/TriggerBoxEntity_cl.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"

#include <algorithm>

V_IMPLEMENT_TYPE(TriggerBoxEntity_cl, VisBaseEntity_cl)

TriggerBoxEntity_cl::TriggerBoxEntity_cl()
{
    AddComponent(new VisTriggerSourceComponent_cl(ON_ENTER));
    AddComponent(new VisTriggerSourceComponent_cl(ON_LEAVE));
    // Added with the first box, so a program without trigger boxes never walks its entities.
    VisFrameHooks::Add(VisFrameHooks::Stage::AfterPhysicsStep, &UpdateAllInsideStates);
}

void TriggerBoxEntity_cl::SetObserverFlags(int iFlags)
{
    m_iObserverFlags = iFlags;
    if (!(iFlags & OBSERVE_MAIN_CAMERA))
        m_bMainCameraInside = false;
    if (!(iFlags & OBSERVE_ENTITIES))
        m_entitiesInside.clear();
}

bool TriggerBoxEntity_cl::IsEntityInside(const VisBaseEntity_cl* pEntity) const
{
    return pEntity &&
           std::any_of(m_entitiesInside.begin(), m_entitiesInside.end(),
                       [pEntity](const VisEntityHandle& inside) { return inside.Get() == pEntity; });
}

int TriggerBoxEntity_cl::GetEntitiesInsideCount() const
{
    return static_cast<int>(std::count_if(m_entitiesInside.begin(), m_entitiesInside.end(),
                                          [](const VisEntityHandle& inside) { return bool(inside); }));
}

void TriggerBoxEntity_cl::UpdateInsideState()
{
    m_bMainCameraInside = (m_iObserverFlags & OBSERVE_MAIN_CAMERA) &&
                          IsPointInside(VisRenderContext_cl::GetMainRenderContext().GetCameraPosition());
    m_entitiesInside.clear();
    if (!(m_iObserverFlags & OBSERVE_ENTITIES))
        return;
    for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
        if (!pEntity->IsOfType(&TriggerBoxEntity_cl::s_Type) && IsPointInside(pEntity->GetPosition()))
            m_entitiesInside.emplace_back(pEntity);
}

void TriggerBoxEntity_cl::UpdateAllInsideStates(float)
{
    for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
        if (pEntity->IsOfType(&TriggerBoxEntity_cl::s_Type))
            static_cast<TriggerBoxEntity_cl*>(pEntity)->UpdateInsideState();
}
