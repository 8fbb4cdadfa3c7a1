#include "game/gameplay/ObjectiveManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

ObjectiveManager& ObjectiveManager::Instance()
{
    static ObjectiveManager manager;
    return manager;
}

const VEventSet& ObjectiveManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged};
    return events;
}

void ObjectiveManager::Init()
{
    GetEvents().Register(this);
}

void ObjectiveManager::DeInit()
{
    GetEvents().Deregister(this);
    m_Missions.clear();
}

Mission* ObjectiveManager::GetActiveMission() const
{
    for (const std::unique_ptr<Mission>& pMission : m_Missions)
        if (pMission->m_iState != Mission::STATE_NOT_RUNNING)
            return pMission.get();
    return nullptr;
}

void ObjectiveManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
