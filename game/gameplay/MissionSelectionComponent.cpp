/*
 * Offers the service point at its owner on each update and opens the mission window when the offer
 * is taken. Update needs an owner, since it dereferences it untested.
 */
#include "game/gameplay/MissionSelectionComponent.h"

#include "engine/core/VisObject3D_cl.h"
#include "game/ui/MissionWindow.h"

V_IMPLEMENT_TYPE(MissionSelectionComponent, IVObjectComponent)

MissionSelectionComponent::MissionSelectionComponent() = default;
MissionSelectionComponent::~MissionSelectionComponent() = default;

void MissionSelectionComponent::Update()
{
    if (m_servicePoint.Offer(*static_cast<VisObject3D_cl*>(GetOwner())))
        MissionWindow::Open();
}
