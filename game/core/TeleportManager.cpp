/*
 * Names the scene update's begin and the world's unload as its events; the handler ignores both.
 */
#include "game/core/TeleportManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& TeleportManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneBegin, &VisEngineEvents::OnWorldDeInit};
    return events;
}

void TeleportManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
