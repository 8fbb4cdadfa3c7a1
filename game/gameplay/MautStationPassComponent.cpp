/*
 * Registers the type; its record adds no fields after the version byte.
 */
#include "game/gameplay/MautStationPassComponent.h"

V_IMPLEMENT_TYPE(MautStationPassComponent, IVObjectComponent)

MautStationPassComponent::MautStationPassComponent() = default;
MautStationPassComponent::~MautStationPassComponent() = default;
