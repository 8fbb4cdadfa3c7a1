/*
 * Names two engine events and ignores their callbacks; the accident state is kept in the class's
 * public fields.
 */
#include "game/core/EventManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& EventManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void EventManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
