/*
 * Turns a prefab shape into a trigger box entity and routes the shape's properties and links to
 * it. CreateShape makes the entity and gives it its box; SetProperty then offers each property to
 * the base class before the table here, whose handlers cast the object back to a trigger.
 */
#include "game/core/prefab/TriggerBoxShape_Factory.h"

#include "engine/base/VVector.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"
#include "game/core/prefab/VShapeDesc_t.h"

#include <glm/gtc/type_ptr.hpp>

V_IMPLEMENT_TYPE(TriggerBoxShape_Factory, EntityShape_Factory)

namespace {

constexpr ShapeKeyword kObservers[] = {
    {"MainCamera", TriggerBoxEntity_cl::OBSERVE_MAIN_CAMERA},
    {"Entities", TriggerBoxEntity_cl::OBSERVE_ENTITIES},
    {"All", TriggerBoxEntity_cl::OBSERVE_ALL},
};

// A keyword that is not in kObservers falls back to OBSERVE_NONE, so unknown text leaves the
// trigger observing nothing.
void SetObservers(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    if (auto* pTrigger = ShapeObjectAs<TriggerBoxEntity_cl>(pObject))
        pTrigger->SetObserverFlags(
            LookupShapeKeyword(kObservers, ShapePropertyText(pProperty), TriggerBoxEntity_cl::OBSERVE_NONE));
}

constexpr ShapePropertyHandler kProperties[] = {
    {"Visible", nullptr},
    {"DestroyOnTrigger", &SetFromValue<&TriggerBoxEntity_cl::SetDestroyOnTrigger>},
    {"ObserverFlags", &SetObservers},
};

} // namespace

VTypedObject* TriggerBoxShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    auto* pTrigger = ShapeObjectAs<TriggerBoxEntity_cl>(
        CreateShapeEntity(TriggerBoxEntity_cl::s_Type.m_szName, shape, nullptr));
    if (!pTrigger)
        return nullptr;
    const float size[3] = {ShapePropertyOr(pShape, "BoxSizeX", 0.0f),
                           ShapePropertyOr(pShape, "BoxSizeY", 0.0f),
                           ShapePropertyOr(pShape, "BoxSizeZ", 0.0f)};
    // A size of 200 around a centre of 50 gives -50 to 150 on that axis. A missing size counts as
    // 0, which leaves no extent there, and the shape's rotation plays no part.
    const glm::vec3 centre = ToVec3(shape.m_vWorldPos), half = ToVec3(size) * 0.5f;
    pTrigger->SetTriggerBox(VisBoundingBox(glm::value_ptr(centre - half), glm::value_ptr(centre + half)));
    return pTrigger;
}

bool TriggerBoxShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                          TiXmlElement* pProperty)
{
    // The table is tried only when the base class returns false, so a name the base accepts never
    // reaches the handlers here.
    return EntityShape_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}

bool TriggerBoxShape_Factory::LinkShapes(VShapeDesc_t& source, VShapeDesc_t& target, const char* szSource,
                                         const char* szTarget)
{
    LinkTriggerComponents(szSource, source.m_pObject, target.m_pObject, szTarget);
    return true;
}
