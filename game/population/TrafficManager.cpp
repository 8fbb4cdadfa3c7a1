#include "game/population/TrafficManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& TrafficManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void TrafficManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
