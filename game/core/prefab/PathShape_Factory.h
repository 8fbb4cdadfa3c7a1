// Makes an empty engine path, open or closed; the prefab's path nodes are not read, so the game
// gives the path its nodes.
#pragma once

#include "game/core/prefab/Object3D_Factory.h"

class PathShape_Factory : public Object3D_Factory
{
    V_DECLARE_TYPE(PathShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

protected:
    ~PathShape_Factory() override = default;
};
