// Makes a trigger box entity whose box is centred on the shape's position with the shape's size,
// and links a trigger source on it to a trigger target on another shape's object.
#pragma once

#include "game/core/prefab/EntityShape_Factory.h"

class TriggerBoxShape_Factory : public EntityShape_Factory
{
    V_DECLARE_TYPE(TriggerBoxShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;
    bool LinkShapes(VShapeDesc_t& source, VShapeDesc_t& target, const char* szSource,
                    const char* szTarget) override;

protected:
    ~TriggerBoxShape_Factory() override = default;
};
