/*
 * Registers the bed's component type with the engine, without editable variables.
 */
#include "game/gameplay/BedComponent.h"

V_IMPLEMENT_TYPE(BedComponent, IVObjectComponent)

BedComponent::BedComponent() = default;
BedComponent::~BedComponent() = default;
