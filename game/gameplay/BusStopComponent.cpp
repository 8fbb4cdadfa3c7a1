#include "game/gameplay/BusStopComponent.h"

V_IMPLEMENT_TYPE(BusStopComponent, IVObjectComponent)

BusStopComponent::BusStopComponent() = default;
BusStopComponent::~BusStopComponent() = default;
