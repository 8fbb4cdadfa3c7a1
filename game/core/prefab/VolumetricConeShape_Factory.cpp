/*
 * Creates a light cone for a prefab shape, choosing between a shadowed and a plain one from three
 * shadow settings read up front. The remaining properties arrive later through SetProperty, where
 * the base class has first call and the table here takes what is left. Handlers that change the
 * cone's geometry do so through its setters, most of them followed by a rebuild.
 */
#include "game/core/prefab/VolumetricConeShape_Factory.h"

#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VolumetricShadowCone_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"

#include <cmath>

V_IMPLEMENT_TYPE(VolumetricConeShape_Factory, Object3D_Factory)

namespace {

// Degrees to half the angle in radians: pi / 360.
constexpr float kHalfAngleRadiansPerDegree = 0.008726647f;

// One angle serves both directions. The opening factor is the cone's width at distance 1: for 90
// degrees the half angle is 0.785 radians, its tangent 1 and the factor 2. The rebuild comes last
// so that it works from the new values, and an unreadable angle leaves the cone as it was.
void SetConeAngle(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    auto* pCone = ShapeObjectAs<VolumetricCone_cl>(pObject);
    float fAngle = 0.0f;
    if (!pCone || !ReadPropertyValue(pProperty, fAngle))
        return;
    pCone->SetConeAngles(fAngle, fAngle);
    pCone->SetOpeningFactor(2.0f * std::tan(fAngle * kHalfAngleRadiansPerDegree));
    pCone->RebuildShape();
}

void SetOpaqueColor(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    auto* pCone = ShapeObjectAs<VolumetricCone_cl>(pObject);
    VColorRef color;
    if (!pCone || !ReadPropertyValue(pProperty, color))
        return;
    // Alpha is overwritten after reading, so only the red, green and blue of the file's colour
    // count.
    color.a = 255;
    pCone->SetColor(color);
}

// The setter runs first so that the rebuild sees the new value. The rebuild itself does not depend
// on whether a value could be read.
template <auto pfnSetter> void SetAndRebuild(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    SetFromValue<pfnSetter>(pObject, pProperty);
    if (auto* pCone = ShapeObjectAs<VolumetricCone_cl>(pObject))
        pCone->RebuildShape();
}

void SetStartDistance(VisTypedEngineObject_cl* pObject, TiXmlElement* pProperty)
{
    auto* pCone = ShapeObjectAs<VolumetricCone_cl>(pObject);
    float fDistance = 0.0f;
    if (pCone && ReadPropertyValue(pProperty, fDistance))
        pCone->SetStartDistance(fDistance, true);
}

constexpr ShapePropertyHandler kProperties[] = {
    {"Scaling", nullptr},
    {"ConeAngle", &SetConeAngle},
    {"LightColor", &SetOpaqueColor},
    {"Density", &SetFromValue<&VolumetricCone_cl::SetDensity>},
    {"Length", &SetAndRebuild<&VolumetricCone_cl::SetLength>},
    {"StartSize", &SetAndRebuild<&VolumetricCone_cl::SetStartSize>},
    {"StartDistance", &SetStartDistance},
};

} // namespace

VTypedObject* VolumetricConeShape_Factory::CreateShape(VShapeDesc_t&, TiXmlElement* pShape)
{
    const int iResolution = ShapePropertyOr(pShape, "ShadowmapResolution", 0);
    const int iWorldMask = ShapePropertyOr(pShape, "DynamicShadowsWorldMask", 0);
    const int iEntityMask = ShapePropertyOr(pShape, "DynamicShadowsEntityMask", 0);
    VisSceneElementManager& elements = VisSceneElementManager::Instance();
    // All three settings must be above 0, and a missing one reads as 0. A resolution of 512 with
    // an entity mask of 0 therefore still gives the plain cone.
    if (iResolution > 0 && iWorldMask > 0 && iEntityMask > 0) {
        auto* pCone = elements.Create<VolumetricShadowCone_cl>(iResolution);
        pCone->SetRenderFilterMask(static_cast<uint32_t>(iEntityMask), true);
        pCone->SetActive(true);
        return pCone;
    }
    auto* pCone = elements.Create<VolumetricCone_cl>();
    pCone->SetActive(true);
    pCone->SetVisibleBitmask(ReadShapeVisibleBitmask(pShape));
    return pCone;
}

bool VolumetricConeShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                              TiXmlElement* pProperty)
{
    return Object3D_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}
