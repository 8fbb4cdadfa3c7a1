// Makes a mirror at the shape's transform, of the shape's size, with its shader effect, model,
// clip distances and filter mask. Mirrors stay where they were placed.
#pragma once

#include "game/core/prefab/IVShapeFactory.h"

class MirrorShape_Factory : public IVShapeFactory
{
    V_DECLARE_TYPE(MirrorShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    // "ShaderEffect" is matched case-sensitively, the other names ignoring case.
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

protected:
    ~MirrorShape_Factory() override = default;
};
