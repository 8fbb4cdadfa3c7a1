/*
 * Answers an anchor shape with null, so the loader keeps its entry but has no object to configure.
 */
#include "game/core/prefab/PhysXJointAnchorShape_Factory.h"

V_IMPLEMENT_TYPE(PhysXJointAnchorShape_Factory, Object3D_Factory)

VTypedObject* PhysXJointAnchorShape_Factory::CreateShape(VShapeDesc_t&, TiXmlElement*)
{
    return nullptr;
}
