#include "game/population/AIManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

AIManager& AIManager::Instance()
{
    static AIManager manager;
    return manager;
}

const VEventSet& AIManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnWorldDeInit,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnEditorModeChanged,
                                  &VisEngineEvents::OnUpdateSceneBegin};
    return events;
}

void AIManager::Init()
{
    GetEvents().Register(this);
}

void AIManager::DeInit()
{
    GetEvents().Deregister(this);
}

void AIManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
