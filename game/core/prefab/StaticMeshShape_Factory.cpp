/*
 * Places an instance of a mesh file in the scene. CreateShape loads the mesh and makes the
 * instance, SetProperty applies the table's properties, and FinishShape, called after them,
 * updates the bounding boxes and visibility zones.
 */
#include "game/core/prefab/StaticMeshShape_Factory.h"

#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"
#include "game/core/prefab/VShapeDesc_t.h"

V_IMPLEMENT_TYPE(StaticMeshShape_Factory, IVShapeFactory)

namespace {

// Entries without a function are accepted, so the loader marks them handled, but they change
// nothing on the instance.
constexpr ShapePropertyHandler kProperties[] = {
    {"LowResMeshFileName", nullptr},
    {"LODSwitchDistance", nullptr},
    {"VisibleBitmask", nullptr},
    {"LightInfluenceBitmask", nullptr},
    {"CastDynamicShadows", nullptr},
    {"ShowLightgridWidget", nullptr},
    {"ObjectKey", nullptr},
    {"Visible", nullptr},
    {"CastStaticShadows", &SetFromValue<&VisStaticMeshInstance_cl::SetCastStaticShadows>},
    {"CollisionBitmask", &SetFromValue<&VisStaticMeshInstance_cl::SetCollisionBitmask>},
};

} // namespace

VTypedObject* StaticMeshShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    VisStaticMesh_cl* pMesh = VisStaticMesh_cl::LoadStaticMeshFile(FindShapeProperty(pShape, "MeshFileName"));
    // Without an object the loader skips the properties and FinishShape for this shape.
    if (!pMesh)
        return nullptr;
    // The matrix already carries the shape's scaling in its columns, so no separate scale is
    // passed.
    VisStaticMeshInstance_cl* pInstance =
        pMesh->CreateInstance(shape.m_mWorldRot, shape.m_vWorldPos, nullptr);
    // A missing part counts as 0, so a shape without offsets passes 0, 0, 0 and the fixed 1.
    const float sampleOffset[4] = {ShapePropertyOr(pShape, "SampleOfsX", 0.0f),
                                   ShapePropertyOr(pShape, "SampleOfsY", 0.0f),
                                   ShapePropertyOr(pShape, "SampleOfsZ", 0.0f), 1.0f};
    pInstance->SetLightGridSampleOffset(sampleOffset);
    // The result is dropped; the call serves to mark the property handled.
    FindShapeProperty(pShape, "PreviewVisibility");
    return pInstance;
}

bool StaticMeshShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                          TiXmlElement* pProperty)
{
    return ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}

void StaticMeshShape_Factory::FinishShape(VShapeDesc_t& shape, TiXmlElement*)
{
    if (auto* pInstance = ShapeObjectAs<VisStaticMeshInstance_cl>(shape.m_pObject)) {
        // Keep this order, so the boxes are up to date when the zones are assigned.
        pInstance->ReComputeBoundingBoxes();
        pInstance->AssignToVisibilityZones();
    }
}
