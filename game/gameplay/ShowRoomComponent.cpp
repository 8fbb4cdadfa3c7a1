/*
 * Only registers the type; the component adds no fields.
 */
#include "game/gameplay/ShowRoomComponent.h"

V_IMPLEMENT_TYPE(ShowRoomComponent, IVObjectComponent)

ShowRoomComponent::ShowRoomComponent() = default;
ShowRoomComponent::~ShowRoomComponent() = default;
