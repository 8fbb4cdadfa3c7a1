/*
 * Builds a cube-map entity in two stages. CreateShape bypasses the entity factory's own creation
 * step, so the shape's model, property string and components are not read here, and it passes key,
 * schedule and clip planes straight to the handle. Later properties arrive one at a time through
 * SetProperty, which offers them to the entity factory before the table below.
 */
#include "game/core/prefab/CubemapShape_Factory.h"

#include "engine/effects/CubeMapHandle_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"

V_IMPLEMENT_TYPE(CubemapShape_Factory, EntityShape_Factory)

namespace {

constexpr ShapePropertyHandler kProperties[] = {
    {"SaveOnExport", nullptr},
    {"AlwaysUpdateInEditor", nullptr},
    {"Visible", nullptr},
    {"ContinuousUpdate", &SetFromValue<&CubeMapHandle_cl::SetContinuousUpdate>},
    {"AutoGenerateMipmaps", &SetFromValue<&CubeMapHandle_cl::SetAutoGenMipMaps>},
    {"NumBlurPasses", &SetFromValue<&CubeMapHandle_cl::SetBlurPasses>},
    {"RenderFilterMask", &SetFromValue<&CubeMapHandle_cl::SetRenderFilterMask>},
};

} // namespace

VTypedObject* CubemapShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    // The class name is fixed and not read from the shape, and no model file is passed.
    auto* pCubemap =
        ShapeObjectAs<CubeMapHandle_cl>(CreateShapeEntity(CubeMapHandle_cl::s_Type.m_szName, shape, nullptr));
    // CreateShapeEntity gives null when the class does not make an entity, so this test must come
    // before the setters.
    if (!pCubemap)
        return nullptr;
    // Held in a local so that the characters behind c_str() live through the call below.
    const std::string key = ShapePropertyOr<std::string>(pShape, "Key", "");
    pCubemap->SetCubemapKey(key.c_str(), ShapePropertyOr(pShape, "EdgeSize", 0));
    pCubemap->SetUpdateCount(ShapePropertyOr(pShape, "UpdateCount", 0));
    pCubemap->SetUpdateInterval(ShapePropertyOr(pShape, "UpdateInterval", 0.0f));
    pCubemap->SetClipPlanes(ShapePropertyOr(pShape, "NearClipDistance", 0.0f),
                            ShapePropertyOr(pShape, "FarClipDistance", 0.0f));
    return pCubemap;
}

bool CubemapShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                       TiXmlElement* pProperty)
{
    // The || stops at the first taker, so a name the entity factory accepts never reaches this
    // table.
    return EntityShape_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}
