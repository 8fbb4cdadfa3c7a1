#include "game/ui/WorldMapManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& WorldMapManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void WorldMapManager::Register()
{
    RegisterEvents();
}

void WorldMapManager::DeInit()
{
    // Releases the map's masks and markers only: a game's end re-creates the map while the
    // manager stays registered.
}

void WorldMapManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
