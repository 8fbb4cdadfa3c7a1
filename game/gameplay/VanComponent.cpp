/*
 * Registers the VanComponent type with the engine and defines its defaulted constructor and
 * destructor.
 */
#include "game/gameplay/VanComponent.h"

V_IMPLEMENT_TYPE(VanComponent, IVObjectComponent)

VanComponent::VanComponent() = default;
VanComponent::~VanComponent() = default;
