#include "game/vehicles/road/PhysXDynamicEntity.h"

#include "engine/base/VArchive.h"
#include "engine/base/VTypeVariables.h"

V_IMPLEMENT_TYPE(PhysXDynamicEntity, vPhysXEntity)

V_BEGIN_VARTABLE(PhysXDynamicEntity)
V_VARIABLE(m_szMaterial, "", "")
V_END_VARTABLE(PhysXDynamicEntity)

PhysXDynamicEntity::PhysXDynamicEntity() = default;

PhysXDynamicEntity::~PhysXDynamicEntity() = default;

void PhysXDynamicEntity::InitFunction()
{
    vPhysXEntity::InitFunction();
    RefreshCastShadows();
}

void PhysXDynamicEntity::ThinkFunction() {}

void PhysXDynamicEntity::Serialize(VArchive& ar)
{
    vPhysXEntity::Serialize(ar);
    if (ar.IsLoading()) {
        ar >> m_szMaterial;
        RefreshCastShadows();
    } else {
        ar << m_szMaterial;
    }
}

// The instance the physics object drives is new: it takes the flag only when it is set again.
void PhysXDynamicEntity::RefreshCastShadows()
{
    SetCastShadows(GetCastShadows());
}
