#include "game/population/SectorManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

SectorManager& SectorManager::Instance()
{
    static SectorManager manager;
    return manager;
}

const VEventSet& SectorManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged};
    return events;
}

void SectorManager::Init()
{
    GetEvents().Register(this);
}

void SectorManager::DeInit()
{
    GetEvents().Deregister(this);
}

void SectorManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
