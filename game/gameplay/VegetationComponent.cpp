#include "game/gameplay/VegetationComponent.h"

V_IMPLEMENT_TYPE(VegetationComponent, IVObjectComponent)

VegetationComponent::VegetationComponent() = default;
VegetationComponent::~VegetationComponent() = default;
