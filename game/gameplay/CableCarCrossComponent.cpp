/*
 * Registers the cable-car crossing type with the engine; it adds no behaviour.
 */
#include "game/gameplay/CableCarCrossComponent.h"

V_IMPLEMENT_TYPE(CableCarCrossComponent, IVObjectComponent)

CableCarCrossComponent::CableCarCrossComponent() = default;
CableCarCrossComponent::~CableCarCrossComponent() = default;
