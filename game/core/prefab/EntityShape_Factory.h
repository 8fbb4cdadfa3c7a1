// Makes an entity of any class from an "EntityShape": the class, model, property string and
// components of the shape, then the entity's own drawing properties. The other entity factories
// (cloth, trigger box, cube map) take its properties before their own.
#pragma once

#include "game/core/prefab/Object3D_Factory.h"

#include <string>
#include <string_view>

class VisBaseEntity_cl;

class EntityShape_Factory : public Object3D_Factory
{
    V_DECLARE_TYPE(EntityShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

    // The shape's "a=1;b=2;" as the engine's property string a="1",b="2",. Every value is quoted,
    // so no value can start another variable; a pair that cannot be quoted safely (a double
    // quote anywhere, a comma in the name) is left out with a warning, and so is any text after
    // the last ';'.
    static std::string QuotePropertyString(std::string_view text);

protected:
    ~EntityShape_Factory() override = default;

    // Creates the entity through the engine with no property string; null when the class does not
    // make an entity (silently: the prefab goes on without it).
    static VisBaseEntity_cl* CreateShapeEntity(const char* szClass, const VShapeDesc_t& shape,
                                               const char* szModelFile);

private:
    static void AddShapeComponents(VisBaseEntity_cl& entity, TiXmlElement* pShape);
};
