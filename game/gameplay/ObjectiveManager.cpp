#include "game/gameplay/ObjectiveManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& ObjectiveManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged};
    return events;
}

void ObjectiveManager::DeInit()
{
    DeregisterEvents();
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
