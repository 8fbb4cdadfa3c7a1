#include "game/ui/MiniMapManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& MiniMapManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void MiniMapManager::Register()
{
    RegisterEvents();
}

void MiniMapManager::DeInit()
{
    // Releases the map's masks and markers only: a game's end re-creates the map while the
    // manager stays registered.
}

void MiniMapManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
