/*
 * Subscribes to the scene-loaded, scene-update-finished and world-teardown events through one
 * shared set, built on the first call, and does nothing when they arrive.
 */
#include "game/environment/AmbientSoundManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& AmbientSoundManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnWorldDeInit};
    return events;
}

void AmbientSoundManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
