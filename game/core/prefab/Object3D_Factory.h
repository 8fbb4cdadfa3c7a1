// The base of the shape factories whose objects are positioned scene objects: it places the
// object at the shape's world transform, takes "ObjectKey", and attaches the object to the
// object of the enclosing shape.
#pragma once

#include "game/core/prefab/IVShapeFactory.h"

class Object3D_Factory : public IVShapeFactory
{
    V_DECLARE_TYPE(Object3D_Factory)

public:
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;
    void ReadCommonProperties(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    void AttachToParent(VisTypedEngineObject_cl* pObject, VTypedObject* pParent) override;

protected:
    ~Object3D_Factory() override = default;
};
