/*
 * Creates a path object from a shape, with placement and parenting left to the base factory. No
 * nodes are added here.
 */
#include "game/core/prefab/PathShape_Factory.h"

#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VisPath_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"

V_IMPLEMENT_TYPE(PathShape_Factory, Object3D_Factory)

namespace {

// Room for a few nodes before the path has to grow.
constexpr int kInitialNodeCapacity = 4;

// Neither display property has a setter, so both are listed without changing the path.
constexpr ShapePropertyHandler kProperties[] = {
    {"DisplayColor", nullptr},
    {"LineDisplay", nullptr},
};

} // namespace

VTypedObject* PathShape_Factory::CreateShape(VShapeDesc_t&, TiXmlElement* pShape)
{
    // Whether the path is closed is decided at creation and has no table entry; without the
    // property the path is open.
    return VisSceneElementManager::Instance().Create<VisPath_cl>(kInitialNodeCapacity,
                                                                 ShapePropertyOr(pShape, "Closed", false));
}

bool PathShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                    TiXmlElement* pProperty)
{
    // The base sees the name first, so "ObjectKey" is handled there.
    return Object3D_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}
