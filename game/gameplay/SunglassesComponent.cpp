/*
 * Registers the SunglassesComponent type with the engine and defines its defaulted constructor and
 * destructor.
 */
#include "game/gameplay/SunglassesComponent.h"

V_IMPLEMENT_TYPE(SunglassesComponent, IVObjectComponent)

SunglassesComponent::SunglassesComponent() = default;
SunglassesComponent::~SunglassesComponent() = default;
