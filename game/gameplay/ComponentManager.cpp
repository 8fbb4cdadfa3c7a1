#include "game/gameplay/ComponentManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "game/gameplay/DistanceLightComponent.h"

ComponentManager& ComponentManager::Instance()
{
    static ComponentManager manager;
    return manager;
}

const VEventSet& ComponentManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void ComponentManager::Init()
{
    GetEvents().Register(this);
}

void ComponentManager::DeInit()
{
    GetEvents().Deregister(this);
}

void ComponentManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (pData->m_pSender == &VisEngineEvents::OnUpdateSceneFinished)
        DistanceLightComponent::UpdateAll();
}
