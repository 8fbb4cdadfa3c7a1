// Places an instance of a static mesh file ("MeshFileName") at the shape's transform, with its
// collision mask and static shadow flag, and files it into the visibility zones.
#pragma once

#include "game/core/prefab/IVShapeFactory.h"

class StaticMeshShape_Factory : public IVShapeFactory
{
    V_DECLARE_TYPE(StaticMeshShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;
    void FinishShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;

protected:
    ~StaticMeshShape_Factory() override = default;
};
