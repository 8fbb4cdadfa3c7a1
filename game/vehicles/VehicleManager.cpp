#include "game/vehicles/VehicleManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

const VEventSet& VehicleManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void VehicleManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
