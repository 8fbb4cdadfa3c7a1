#include "engine/physics/vPhysXObject.h"

#include "engine/physics/vPhysXActor.h"

// Placeholder until the bodies are built: an object without an actor.
struct vPhysXObject::Body
{
};

vPhysXObject::vPhysXObject(VisBaseEntity_cl* pOwner) : m_pOwner(pOwner) {}

vPhysXObject::~vPhysXObject() = default;

bool vPhysXObject::CreateDynamicBox(const float*, const float*, float, float) { return false; }
bool vPhysXObject::CreateDynamicConvex(const VisModel_cl&, float, float) { return false; }
bool vPhysXObject::CreateKinematicMesh(const VisModel_cl&, const float*) { return false; }
vPhysXActor* vPhysXObject::GetActor() const { return nullptr; }
void vPhysXObject::SetPosition(const float*) {}
void vPhysXObject::SetRotation(const VisMatrix3x3&) {}
void vPhysXObject::UpdateOwner() {}
void vPhysXObject::SetOwnerRotationOffset(const VisMatrix3x3& offset) { m_mOwnerRotationOffset = offset; }
void vPhysXObject::AddForce(const float*) {}
void vPhysXObject::SetCollisionBitmask(uint32_t iMask) { m_iCollisionBitmask = iMask; }
