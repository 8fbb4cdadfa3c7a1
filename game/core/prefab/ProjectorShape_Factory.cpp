/*
 * Creates a projected wallmark and fills it from the shape's properties. CreateShape places it and
 * reads what is needed together, the two cone angles and the visible mask; the loader then passes
 * the properties one at a time to SetProperty, which finds their function in kProperties. Colour
 * and intensity share one engine colour, with the intensity in its alpha, so each function reads
 * the current colour and changes only its own part. That lets the two properties come in either
 * order.
 */
#include "game/core/prefab/ProjectorShape_Factory.h"

#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VProjectedWallmark.h"
#include "game/core/prefab/ShapePropertyTable.h"
#include "game/core/prefab/VShapeDesc_t.h"

#include <algorithm>

V_IMPLEMENT_TYPE(ProjectorShape_Factory, IVShapeFactory)

namespace {

// The largest value the colour's 8-bit alpha can hold.
constexpr uint32_t kMaxIntensity = 255;

constexpr ShapeKeyword kTransparencies[] = {
    {"AlphaBlended", VProjectedWallmark::TRANSPARENCY_ALPHA},
    {"Modulate", VProjectedWallmark::TRANSPARENCY_MODULATE},
    {"Additive", VProjectedWallmark::TRANSPARENCY_ADDITIVE},
    {"AlphaTest", VProjectedWallmark::TRANSPARENCY_ALPHATEST},
    {"AddModulate", VProjectedWallmark::TRANSPARENCY_ADD_MODULATE},
    {"Modulate2x", VProjectedWallmark::TRANSPARENCY_MODULATE2X},
};

// The alpha holds the intensity, so a colour only changes red, green and blue.
void SetColorKeepIntensity(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    auto* pWallmark = ShapeObjectAs<VProjectedWallmark>(pObject);
    VColorRef color;
    if (!pWallmark || !ReadPropertyValue(pProperty, color))
        return;
    // An alpha given in the file is dropped. "255,128,0,10" on a wallmark with intensity 200 gives
    // 255,128,0 with alpha 200.
    color.a = pWallmark->GetColor().a;
    pWallmark->SetColor(color);
}

void SetIntensity(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    auto* pWallmark = ShapeObjectAs<VProjectedWallmark>(pObject);
    uint32_t iIntensity = 0;
    if (!pWallmark || !ReadPropertyValue(pProperty, iIntensity))
        return;
    // Limited before the cast to a byte, which would otherwise wrap: 300 becomes 255 here, not 44.
    iIntensity = std::min(iIntensity, kMaxIntensity);
    VColorRef color = pWallmark->GetColor();
    color.a = static_cast<uint8_t>(iIntensity);
    pWallmark->SetColor(color);
    pWallmark->SetIntensity(static_cast<int>(iIntensity));
}

// Unlike the other properties, an unknown or missing keyword does not keep the present setting but
// sets TRANSPARENCY_NONE.
void SetTransparency(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    if (auto* pWallmark = ShapeObjectAs<VProjectedWallmark>(pObject))
        pWallmark->SetTransparency(LookupShapeKeyword(kTransparencies, ShapePropertyText(pProperty),
                                                      VProjectedWallmark::TRANSPARENCY_NONE));
}

// The first four entries hand the value straight to a setter, read as the kind its argument has.
// The others need functions of their own, to share the colour or to translate a keyword.
constexpr ShapePropertyHandler kProperties[] = {
    {"TextureFile", &SetFromValue<&VProjectedWallmark::SetTexture>},
    {"Length", &SetFromValue<&VProjectedWallmark::SetLength>},
    {"FadeOutDistance", &SetFromValue<&VProjectedWallmark::SetFadeOutRange>},
    {"Lightmapped", &SetFromValue<&VProjectedWallmark::SetLightmapped>},
    {"Color", &SetColorKeepIntensity},
    {"Intensity", &SetIntensity},
    {"Transparency", &SetTransparency},
};

} // namespace

VTypedObject* ProjectorShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    auto* pWallmark = VisSceneElementManager::Instance().Create<VProjectedWallmark>();
    pWallmark->SetPosition(shape.m_vWorldPos);
    pWallmark->SetRotationMatrix(shape.m_mWorldRot);
    // One setter takes both angles, so they are read here and not through the table, where they
    // would arrive separately. A missing angle is 0.
    pWallmark->SetConeAngles(ShapePropertyOr(pShape, "ConeAngleX", 0.0f),
                             ShapePropertyOr(pShape, "ConeAngleY", 0.0f));
    pWallmark->SetVisibleBitmask(ReadShapeVisibleBitmask(pShape));
    return pWallmark;
}

bool ProjectorShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                         TiXmlElement* pProperty)
{
    return ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}
