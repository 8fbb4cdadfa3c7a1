// Makes a projected wallmark at the shape's transform with its cone angles, then its texture,
// length, fade-out, colour, intensity and transparency. Wallmarks stay where they were placed.
#pragma once

#include "game/core/prefab/IVShapeFactory.h"

class ProjectorShape_Factory : public IVShapeFactory
{
    V_DECLARE_TYPE(ProjectorShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

protected:
    ~ProjectorShape_Factory() override = default;
};
