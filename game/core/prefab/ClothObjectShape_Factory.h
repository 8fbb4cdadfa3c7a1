// Makes a cloth entity from a "ClothObjectShape" with a model, scaled by the shape, and sets its
// simulation from the shape after the entity properties.
#pragma once

#include "game/core/prefab/EntityShape_Factory.h"

class ClothObjectShape_Factory : public EntityShape_Factory
{
    V_DECLARE_TYPE(ClothObjectShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

protected:
    ~ClothObjectShape_Factory() override = default;
};
