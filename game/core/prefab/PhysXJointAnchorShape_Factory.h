// Accepts the anchor shapes of physics joints without making anything: the joints are built by
// the vehicles from their definition files, not from the prefab.
#pragma once

#include "game/core/prefab/Object3D_Factory.h"

class PhysXJointAnchorShape_Factory : public Object3D_Factory
{
    V_DECLARE_TYPE(PhysXJointAnchorShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;

protected:
    ~PhysXJointAnchorShape_Factory() override = default;
};
