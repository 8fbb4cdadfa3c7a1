#include "engine/physics/vPhysXEntity.h"

#include "engine/base/VTypeVariables.h"
#include "engine/physics/vPhysXObject.h"

V_IMPLEMENT_TYPE(vPhysXEntity, VisBaseEntity_cl)

V_BEGIN_VARTABLE(vPhysXEntity)
V_VARIABLE(m_iShapeType, "0", "Shape kind: 0 box, 4 convex hull of the collision node")
V_VARIABLE(m_vBoxCenter, "0,0,0", "Centre of the box in the entity's frame")
V_VARIABLE(m_vBoxSize, "100,100,100", "Size of the box")
V_VARIABLE(m_fDensity, "-1", "Density in kg per cubic metre; -1 unset")
V_VARIABLE(m_fMass, "0", "Mass in kg; 0 from the density")
V_END_VARTABLE(vPhysXEntity)

vPhysXEntity::vPhysXEntity() = default;

vPhysXEntity::~vPhysXEntity() = default;

void vPhysXEntity::InitFunction() {}

void vPhysXEntity::DeInitFunction() { DeletePhysicsObject(); }

void vPhysXEntity::Serialize(VArchive& ar) { VisBaseEntity_cl::Serialize(ar); }

vPhysXActor* vPhysXEntity::GetActor() const
{
    return m_pPhysicsObject ? m_pPhysicsObject->GetActor() : nullptr;
}

void vPhysXEntity::SetPhysicsObject(std::unique_ptr<vPhysXObject> pObject) { m_pPhysicsObject = std::move(pObject); }

void vPhysXEntity::DeletePhysicsObject() { m_pPhysicsObject.reset(); }
