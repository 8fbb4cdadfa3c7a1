#include "game/core/EventManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

EventManager& EventManager::Instance()
{
    static EventManager manager;
    return manager;
}

const VEventSet& EventManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void EventManager::Init()
{
    GetEvents().Register(this);
}

void EventManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
