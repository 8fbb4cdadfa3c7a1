/*
 * Creates a mirror and places it once, at creation, because the interface this factory derives
 * from directly neither positions objects nor attaches them to a parent. Size and transform are
 * set in CreateShape; the other properties come through SetProperty, which handles the shader
 * effect apart from the table.
 */
#include "game/core/prefab/MirrorShape_Factory.h"

#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VisMirror_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"
#include "game/core/prefab/VShapeDesc_t.h"

#include <cstring>

V_IMPLEMENT_TYPE(MirrorShape_Factory, IVShapeFactory)

namespace {

// The same for all mirrors made here; no shape property changes it.
constexpr int kMirrorResolution = 512;
constexpr float kDefaultSize = 100.0f;
constexpr const char* kShaderEffect = "ShaderEffect";

constexpr ShapePropertyHandler kProperties[] = {
    {"Visible", nullptr},
    {"Scaling", nullptr},
    {"ModelFile", &SetFromValue<&VisMirror_cl::SetModelFile>},
    {"FarClipDistance", &SetFromValue<&VisMirror_cl::SetFarClipDistance>},
    {"ContextBitmask", &SetFromValue<&VisMirror_cl::SetRenderFilterMask>},
    {"FovScale", &SetFromValue<&VisMirror_cl::SetFovScale>},
    {"ObliqueClippingPlaneOffset", &SetFromValue<&VisMirror_cl::SetObliqueClippingPlaneOffset>},
};

} // namespace

VTypedObject* MirrorShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    auto* pMirror = VisSceneElementManager::Instance().Create<VisMirror_cl>(kMirrorResolution);
    pMirror->SetSize(ShapePropertyOr(pShape, "SizeX", kDefaultSize),
                     ShapePropertyOr(pShape, "SizeY", kDefaultSize));
    // Position and rotation have to be set here, since the inherited ReadCommonProperties does not
    // touch the transform.
    pMirror->SetPosition(shape.m_vWorldPos);
    pMirror->SetRotationMatrix(shape.m_mWorldRot);
    return pMirror;
}

bool MirrorShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                      TiXmlElement* pProperty)
{
    // The null test protects strcmp, which needs a valid string. A name in other case, such as
    // "shadereffect", goes on to the table, which has no entry for it.
    if (szName && std::strcmp(szName, kShaderEffect) == 0) {
        if (auto* pMirror = ShapeObjectAs<VisMirror_cl>(pObject))
            pMirror->SetEffect(CreateShapeEffect(pProperty));
        // The name counts as taken even when the object is not a mirror and no effect was set.
        return true;
    }
    return ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}
