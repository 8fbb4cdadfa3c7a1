#include "game/gameplay/ComponentManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/gameplay/DistanceLightComponent.h"

const VEventSet& ComponentManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void ComponentManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished)
        DistanceLightComponent::UpdateAll();
}
