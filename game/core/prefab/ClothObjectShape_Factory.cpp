/*
 * Turns a cloth shape into a ClothEntity_cl in two stages: CreateShape makes the entity with its
 * model and scale, and SetProperty then applies the simulation values one element at a time. The
 * cloth's own table sees only the names that the entity properties did not take.
 */
#include "game/core/prefab/ClothObjectShape_Factory.h"

#include "engine/effects/ClothEntity_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"

V_IMPLEMENT_TYPE(ClothObjectShape_Factory, EntityShape_Factory)

namespace {

// The warm-up starts full: what is left of it counts down from the same number.
void SetInitialTicks(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    auto* pCloth = ShapeObjectAs<ClothEntity_cl>(pObject);
    int iTicks = 0;
    // A value that cannot be read leaves both counts as they were.
    if (!pCloth || !ReadPropertyValue(pProperty, iTicks))
        return;
    pCloth->SetInitialPhysicsTickCount(iTicks);
    pCloth->SetRemainingPhysicsTickCount(iTicks);
}

constexpr ShapePropertyHandler kProperties[] = {
    {"SimulationTicks", &SetFromValue<&ClothEntity_cl::SetSimulationTicks>},
    {"Gravity", &SetFromValue<&ClothEntity_cl::SetGravity>},
    {"InitialPhysicsTickCount", &SetInitialTicks},
    {"SimulateWhenVisible", &SetFromValue<&ClothEntity_cl::SetSimulateWhenVisible>},
};

} // namespace

VTypedObject* ClothObjectShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    const std::string modelFile = ShapePropertyOr<std::string>(pShape, "ModelFile", "");
    // A cloth needs a model, so without "ModelFile" no entity is created.
    if (modelFile.empty())
        return nullptr;
    VisBaseEntity_cl* pEntity = CreateShapeEntity(ClothEntity_cl::s_Type.m_szName, shape, modelFile.c_str());
    if (!pEntity)
        return nullptr;
    // A shape without "Scaling" gets 1 on each axis.
    pEntity->SetScaling(ShapePropertyOr(pShape, "Scaling", ShapeVector{{1.0f, 1.0f, 1.0f}}).v);
    return pEntity;
}

bool ClothObjectShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                           TiXmlElement* pProperty)
{
    // The first handler that returns true ends the search.
    return EntityShape_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}
