/*
 * Gives factories of scene objects their shared placement and parenting. The descriptor's world
 * transform is applied after creation, before single properties are set, and the link to the
 * parent comes last.
 */
#include "game/core/prefab/Object3D_Factory.h"

#include "engine/core/VisObject3D_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"
#include "game/core/prefab/VShapeDesc_t.h"

V_IMPLEMENT_ABSTRACT_TYPE(Object3D_Factory, IVShapeFactory)

namespace {

constexpr ShapePropertyHandler kProperties[] = {
    {"ObjectKey", &SetFromValue<&VisObject3D_cl::SetObjectKey>},
};

} // namespace

bool Object3D_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                   TiXmlElement* pProperty)
{
    return ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}

void Object3D_Factory::ReadCommonProperties(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    IVShapeFactory::ReadCommonProperties(shape, pShape);
    // Needs the created object in the descriptor; if it is missing or is not a 3D object, nothing
    // is placed. A transform given at creation is overwritten here.
    if (auto* pObject = ShapeObjectAs<VisObject3D_cl>(shape.m_pObject)) {
        pObject->SetPosition(shape.m_vWorldPos);
        pObject->SetRotationMatrix(shape.m_mWorldRot);
    }
}

void Object3D_Factory::AttachToParent(VisTypedEngineObject_cl* pObject, VTypedObject* pParent)
{
    auto* pChild = ShapeObjectAs<VisObject3D_cl>(pObject);
    auto* pParentObject = ShapeObjectAs<VisObject3D_cl>(pParent);
    // Both sides must be 3D objects; otherwise the child stays unattached where it was placed.
    if (pChild && pParentObject)
        pChild->AttachToParent(pParentObject);
}
