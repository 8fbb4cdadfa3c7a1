#include "game/gameplay/MissionSelectionComponent.h"

V_IMPLEMENT_TYPE(MissionSelectionComponent, IVObjectComponent)

MissionSelectionComponent::MissionSelectionComponent() = default;
MissionSelectionComponent::~MissionSelectionComponent() = default;
