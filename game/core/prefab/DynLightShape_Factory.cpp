/*
 * Turns a light shape into a light source. CreateShape reads what must be known at creation or
 * what several properties decide together, such as type, multiplier, static flag and shadows. The
 * remaining properties come singly through SetProperty, first to the base factory and then to a
 * table of setters, where the attenuation curve needs its own function to turn a name into a
 * texture file.
 */
#include "game/core/prefab/DynLightShape_Factory.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "game/core/prefab/ShapePropertyTable.h"

V_IMPLEMENT_TYPE(DynLightShape_Factory, Object3D_Factory)

namespace {

// A light type outside this table becomes a point light, through the fallback in CreateShape.
constexpr ShapeKeyword kLightTypes[] = {
    {"Spotlight", VisLightSource_cl::TYPE_SPOTLIGHT},
    {"Directional", VisLightSource_cl::TYPE_DIRECTIONAL},
};

// The texture files of the attenuation curves; any other name falls off linearly.
constexpr const char* kAttenuationTextures[] = {"atten\\linear.dds", "atten\\smooth.dds", "atten\\square.dds",
                                                "atten\\quad.dds"};
// The numbers are indices into kAttenuationTextures, so the two arrays must change together.
// "Square" gives 2, which selects "atten\\square.dds"; the fallback 0 selects the linear texture.
constexpr ShapeKeyword kAttenuationCurves[] = {{"Smooth", 1}, {"Square", 2}, {"Quad", 3}};

// The editor's own corona picture is the renderer's default; only a named one is set.
constexpr const char* kDefaultCorona = "default";

// Does nothing when the object is not a light or the value cannot be read, which leaves the
// light's current texture in place.
void SetAttenuationCurve(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    auto* pLight = ShapeObjectAs<VisLightSource_cl>(pObject);
    std::string curve;
    if (!pLight || !ReadPropertyValue(pProperty, curve))
        return;
    pLight->SetAttenuationTexture(
        kAttenuationTextures[LookupShapeKeyword(kAttenuationCurves, curve.c_str(), 0)]);
}

// Entries without a setter are names that this factory lists but does not apply to the light.
constexpr ShapePropertyHandler kProperties[] = {
    {"Scaling", nullptr},
    {"PreviewAsDynamicLight", nullptr},
    {"TurnOffAfterLighting", nullptr},
    {"ExportWhenNotRelevant", nullptr},
    {"LightColor", &SetFromValue<&VisLightSource_cl::SetColor>},
    {"LightAttenuationCurve", &SetAttenuationCurve},
    {"SpotAngle", &SetFromValue<&VisLightSource_cl::SetProjectionAngle>},
    {"ProjectedTexture", &SetFromValue<&VisLightSource_cl::SetProjectionTexture>},
    {"Radius", &SetFromValue<&VisLightSource_cl::SetRadius>},
    {"EnableCorona", &SetFromValue<&VisLightSource_cl::SetFlag_Corona>},
    {"EnableLensFlares", &SetFromValue<&VisLightSource_cl::SetFlag_LensFlares>},
};

// An empty curve name switches colour animation off; timing and phase are then read but not used.
void ReadColorAnimation(VisLightSource_cl& light, TiXmlElement* pShape)
{
    const std::string curve = ShapePropertyOr<std::string>(pShape, "AnimationCurve", "");
    const float fTiming = ShapePropertyOr(pShape, "AnimationTiming", 0.0f);
    const float fPhase = ShapePropertyOr(pShape, "AnimationPhase", 0.0f);
    light.EnableColorAnimations(!curve.empty());
    if (!curve.empty())
        light.SetAnimationCurve(curve.c_str(), fTiming, fPhase);
}

} // namespace

VTypedObject* DynLightShape_Factory::CreateShape(VShapeDesc_t&, TiXmlElement* pShape)
{
    const int iType = LookupShapeKeyword(kLightTypes, FindShapeProperty(pShape, "LightType"),
                                         VisLightSource_cl::TYPE_POINT);
    const float fFileMultiplier = ShapePropertyOr(pShape, "Multiplier", 0.0f);
    // A hidden light is still created, but with no brightness: "Multiplier" 2.5 with "Visible"
    // false gives 0. Without a "Visible" property the light counts as visible.
    const float fMultiplier = ShapePropertyOr(pShape, "Visible", true) ? fFileMultiplier : 0.0f;
    const bool bExportAsStatic = ShapePropertyOr(pShape, "ExportAsStatic", false);
    const bool bIsStatic = ShapePropertyOr(pShape, "IsStatic", false);

    auto* pLight = VisSceneElementManager::Instance().Create<VisLightSource_cl>(iType, fMultiplier);
    // Either property alone is enough to make the light static.
    pLight->SetStatic(bExportAsStatic || bIsStatic);
    pLight->SetLightInfluenceBitMasks(ShapePropertyOr(pShape, "WorldInfluenceMask", 0u),
                                      ShapePropertyOr(pShape, "ObjectInfluenceMask", 0u));
    const bool bWorldShadows = ShapePropertyOr(pShape, "CastWorldShadows", false);
    const bool bModelShadows = ShapePropertyOr(pShape, "CastModelShadows", false);
    // Both shadow options go into one call, so they are read here and not through the property
    // table, which handles a single value at a time.
    pLight->SetFlag_CastShadows(bWorldShadows, bModelShadows);
    pLight->SetMultiplier(fMultiplier);
    ReadColorAnimation(*pLight, pShape);
    const char* szCorona = FindShapeProperty(pShape, "CoronaTexture");
    // The null test must come first, since a shape may have no "CoronaTexture"; the default name
    // is recognised in any case.
    if (szCorona && !VStringUtil::EqualsNoCase(szCorona, kDefaultCorona))
        pLight->SetCoronaTexture(szCorona);
    return pLight;
}

bool DynLightShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                        TiXmlElement* pProperty)
{
    // Base properties such as "ObjectKey" are taken first; only names the base refuses are looked
    // up in the light's table.
    return Object3D_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}
