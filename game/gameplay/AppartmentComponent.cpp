/*
 * Registers the component type with the engine; it adds no fields.
 */
#include "game/gameplay/AppartmentComponent.h"

V_IMPLEMENT_TYPE(AppartmentComponent, IVObjectComponent)

AppartmentComponent::AppartmentComponent() = default;
AppartmentComponent::~AppartmentComponent() = default;
