#include "game/gameplay/RewardManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& RewardManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void RewardManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
