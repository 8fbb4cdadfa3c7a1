#include "game/gameplay/RainBoxComponent.h"

V_IMPLEMENT_TYPE(RainBoxComponent, IVObjectComponent)

RainBoxComponent::RainBoxComponent() = default;
RainBoxComponent::~RainBoxComponent() = default;
