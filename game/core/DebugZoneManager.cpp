/*
 * Names four engine events and does nothing when called back. GetEvents returns the same static
 * set each time, so the reference stays valid.
 */
#include "game/core/DebugZoneManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& DebugZoneManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnWorldDeInit, &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnEditorStateChanged};
    return events;
}

void DebugZoneManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
