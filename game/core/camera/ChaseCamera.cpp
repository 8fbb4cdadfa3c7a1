/*
 * Copies the pose of a parent object onto the camera entity on each update outside conversations,
 * or a fixed pose when there is no parent, then runs the common camera step.
 */
#include "game/core/camera/ChaseCamera.h"

#include "engine/base/VFourCC.h"
#include "engine/core/VisBaseEntity_cl.h"

ChaseCamera::ChaseCamera(VisObject3D_cl* pTarget) : Camera(VFourCC("CHAS"))
{
    SetTarget(pTarget);
    VisBaseEntity_cl* pEntity = Entity();
    if (pEntity && pTarget)
        pEntity->AttachToParent(pTarget);
}

ChaseCamera::~ChaseCamera() = default;

void ChaseCamera::Update()
{
    // Leaving before Camera::Update also keeps the render camera untouched during a conversation.
    if (IsConversationRunning())
        return;
    VisBaseEntity_cl* pEntity = Entity();
    if (!pEntity)
        return;
    if (const VisObject3D_cl* pParent = pEntity->GetParent()) {
        pEntity->SetPosition(pParent->GetPosition());
        pEntity->SetRotationMatrix(pParent->GetRotationMatrix());
    } else {
        pEntity->SetPosition(m_vFallbackPosition);
        pEntity->SetOrientation(m_vFallbackOrientation);
    }
    Camera::Update();
}
