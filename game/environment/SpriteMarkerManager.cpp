#include "game/environment/SpriteMarkerManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

SpriteMarkerManager& SpriteMarkerManager::Instance()
{
    static SpriteMarkerManager manager;
    return manager;
}

const VEventSet& SpriteMarkerManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished, &VisEngineEvents::OnWorldDeInit};
    return events;
}

void SpriteMarkerManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
