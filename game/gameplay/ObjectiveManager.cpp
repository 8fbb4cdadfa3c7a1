#include "game/gameplay/ObjectiveManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

ObjectiveManager& ObjectiveManager::Instance()
{
    static ObjectiveManager manager;
    return manager;
}

const VEventSet& ObjectiveManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged};
    return events;
}

void ObjectiveManager::Init()
{
    GetEvents().Register(this);
}

void ObjectiveManager::DeInit()
{
    GetEvents().Deregister(this);
}

void ObjectiveManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
