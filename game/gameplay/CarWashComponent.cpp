/*
 * Registers the car-wash type and exchanges the base component's data first, then the version.
 */
#include "game/gameplay/CarWashComponent.h"

V_IMPLEMENT_TYPE(CarWashComponent, IVObjectComponent)

CarWashComponent::CarWashComponent() = default;
CarWashComponent::~CarWashComponent() = default;
void CarWashComponent::Serialize(VArchive& ar)
{
    IVObjectComponent::Serialize(ar);
    int32_t version = RECORD_VERSION;
    ar.Exchange(version);
}
