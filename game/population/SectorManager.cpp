#include "game/population/SectorManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& SectorManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged};
    return events;
}

void SectorManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
