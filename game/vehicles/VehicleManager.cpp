#include "game/vehicles/VehicleManager.h"

#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"

VehicleManager& VehicleManager::Instance()
{
    static VehicleManager manager;
    return manager;
}

const VEventSet& VehicleManager::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnUpdateSceneFinished};
    return events;
}

void VehicleManager::Init()
{
    GetEvents().Register(this);
}

void VehicleManager::DeInit()
{
    GetEvents().Deregister(this);
}

void VehicleManager::OnHandleCallback(IVisCallbackDataObject_cl*) {}
