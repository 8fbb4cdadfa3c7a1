// Makes a volumetric light cone, shadowed when the shape asks for a shadow map, and sets its
// angle, colour, density, length and start from the shape.
#pragma once

#include "game/core/prefab/Object3D_Factory.h"

class VolumetricConeShape_Factory : public Object3D_Factory
{
    V_DECLARE_TYPE(VolumetricConeShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

protected:
    ~VolumetricConeShape_Factory() override = default;
};
