// Makes a cube-map entity at the shape's position with its key, face size, update schedule and
// clip planes, and sets its update and filtering options after the entity properties.
#pragma once

#include "game/core/prefab/EntityShape_Factory.h"

class CubemapShape_Factory : public EntityShape_Factory
{
    V_DECLARE_TYPE(CubemapShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

protected:
    ~CubemapShape_Factory() override = default;
};
