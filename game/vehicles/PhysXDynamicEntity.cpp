/*
 * Defines a physics entity type that exposes m_szMaterial as a type variable; set-up and
 * serialization pass straight to vPhysXEntity, while its think function does nothing.
 */
#include "game/vehicles/PhysXDynamicEntity.h"

#include "engine/base/VTypeVariables.h"

V_IMPLEMENT_TYPE(PhysXDynamicEntity, vPhysXEntity)

V_BEGIN_VARTABLE(PhysXDynamicEntity)
V_VARIABLE(m_szMaterial, "", "")
V_END_VARTABLE(PhysXDynamicEntity)

PhysXDynamicEntity::PhysXDynamicEntity() = default;

PhysXDynamicEntity::~PhysXDynamicEntity() = default;

void PhysXDynamicEntity::InitFunction() { vPhysXEntity::InitFunction(); }

void PhysXDynamicEntity::ThinkFunction() {}

void PhysXDynamicEntity::Serialize(VArchive& ar) { vPhysXEntity::Serialize(ar); }
