// Makes a particle constraint or affector of the shape's "ConstraintType" at the shape's
// transform, and links it to the particle effect or cloth that a prefab link names.
#pragma once

#include "game/core/prefab/Object3D_Factory.h"

class ConstraintShape_Factory : public Object3D_Factory
{
    V_DECLARE_TYPE(ConstraintShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;
    bool LinkShapes(VShapeDesc_t& source, VShapeDesc_t& target, const char* szSource,
                    const char* szTarget) override;

protected:
    ~ConstraintShape_Factory() override = default;
};
