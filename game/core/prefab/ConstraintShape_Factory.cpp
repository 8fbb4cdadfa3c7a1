/*
 * Builds particle constraints and affectors from prefab shapes and attaches them to particle
 * effects or cloth. CreateShape finds the row for the shape's "ConstraintType", gathers the
 * parameters of all kinds into one ConstraintParams and passes it to that row's maker, so that the
 * makers can share one signature. SetProperty afterwards sets what is common to the constraints.
 * LinkShapes comes last, as it works on the objects already made for both shapes.
 */
#include "game/core/prefab/ConstraintShape_Factory.h"

#include "engine/base/VVector.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/ClothEntity_cl.h"
#include "engine/effects/VisClothMesh_cl.h"
#include "engine/effects/VisParticleAffectorCyclone_cl.h"
#include "engine/effects/VisParticleAffectorFan_cl.h"
#include "engine/effects/VisParticleAffectorGravityPoint_cl.h"
#include "engine/effects/VisParticleConstraintAABox_cl.h"
#include "engine/effects/VisParticleConstraintGroundPlane_cl.h"
#include "engine/effects/VisParticleConstraintInfCylinder_cl.h"
#include "engine/effects/VisParticleConstraintPlane_cl.h"
#include "engine/effects/VisParticleConstraintPoint_cl.h"
#include "engine/effects/VisParticleConstraintSphere_cl.h"
#include "engine/effects/VisParticleEffect_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"
#include "game/core/prefab/VShapeDesc_t.h"

#include <glm/gtc/type_ptr.hpp>

V_IMPLEMENT_TYPE(ConstraintShape_Factory, Object3D_Factory)

namespace {

// What the constraint kinds are made from; each kind takes the part it needs.
struct ConstraintParams
{
    // Points at the shape's own position rather than holding a copy, so the parameters must not
    // outlive the shape; CreateShape uses them only within its call.
    const float* position;
    float axis[3];   // the shape's forward axis
    float normal[3]; // the shape's up axis
    int iOnCollide;
    float fPersistance, fIntensity, fRadius, fLength, fConeAngle, fRandomness;
    bool bInside, bInfiniteExtent;
    ShapeVector boxSize;
};

constexpr ShapeKeyword kCollideBehaviours[] = {
    {"Bounce", VisParticleConstraint_cl::BOUNCE},
    {"Glide", VisParticleConstraint_cl::GLIDE},
    {"Destroy", VisParticleConstraint_cl::DESTROY},
};

ConstraintParams ReadParams(const VShapeDesc_t& shape, TiXmlElement* pShape)
{
    ConstraintParams p{};
    p.position = shape.m_vWorldPos;
    shape.m_mWorldRot.GetColumn(0, p.axis);
    shape.m_mWorldRot.GetColumn(2, p.normal);
    // REFLECT has no row in the table: it is what a missing or unlisted "OnCollide" gives, so the
    // word "Reflect" also ends up here.
    p.iOnCollide = LookupShapeKeyword(kCollideBehaviours, FindShapeProperty(pShape, "OnCollide"),
                                      VisParticleConstraint_cl::REFLECT);
    // Numbers missing from the shape read as 0 and flags as false, whether or not the chosen kind
    // uses them.
    p.fPersistance = ShapePropertyOr(pShape, "Persistance", 0.0f);
    p.fIntensity = ShapePropertyOr(pShape, "Intensity", 0.0f);
    p.fRadius = ShapePropertyOr(pShape, "Radius", 0.0f);
    p.fLength = ShapePropertyOr(pShape, "Length", 0.0f);
    p.fConeAngle = ShapePropertyOr(pShape, "ConeAngle", 0.0f);
    p.fRandomness = ShapePropertyOr(pShape, "Randomness", 0.0f);
    p.bInside = ShapePropertyOr(pShape, "Inside", false);
    p.bInfiniteExtent = ShapePropertyOr(pShape, "InfiniteExtent", false);
    p.boxSize = ShapePropertyOr(pShape, "BoxSize", ShapeVector{});
    return p;
}

template <class T, class... Args> T* Make(Args&&... args)
{
    return VisSceneElementManager::Instance().Create<T>(std::forward<Args>(args)...);
}

// Affectors push particles and collide as plain reflectors with the shape's persistance.
template <class T> T* WithCollision(T* pAffector, const ConstraintParams& p)
{
    // This is the shape's own "OnCollide" choice; REFLECT is only the fallback from ReadParams.
    pAffector->SetReflectBehaviour(p.iOnCollide);
    pAffector->SetPersistance(p.fPersistance);
    return pAffector;
}

VisParticleConstraint_cl* MakeAABox(const ConstraintParams& p)
{
    // "BoxSize" holds full side lengths around the position: a centre of (10, 0, 5) and a size of
    // (4, 2, 6) give a box from (8, -1, 2) to (12, 1, 8). The shape's rotation is not used, so the
    // box stays aligned with the world axes.
    const glm::vec3 centre = ToVec3(p.position), half = ToVec3(p.boxSize.v) * 0.5f;
    const VisBoundingBox box(glm::value_ptr(centre - half), glm::value_ptr(centre + half));
    return Make<VisParticleConstraintAABox_cl>(box, p.bInside, p.iOnCollide, p.fPersistance);
}

VisParticleConstraint_cl* MakeCyclone(const ConstraintParams& p)
{
    auto* pCyclone =
        WithCollision(Make<VisParticleAffectorCyclone_cl>(p.position, p.axis, p.fRadius, p.fIntensity), p);
    // The length is not among the constructor's arguments, so it has to be set separately.
    pCyclone->SetLength(p.fLength);
    return pCyclone;
}

VisParticleConstraint_cl* MakeFan(const ConstraintParams& p)
{
    auto* pFan =
        WithCollision(Make<VisParticleAffectorFan_cl>(p.position, p.axis, p.fConeAngle, p.fIntensity), p);
    pFan->SetRandomness(p.fRandomness);
    return pFan;
}

VisParticleConstraint_cl* MakeGravityPoint(const ConstraintParams& p)
{
    return WithCollision(Make<VisParticleAffectorGravityPoint_cl>(p.position, p.fRadius, p.fIntensity), p);
}

VisParticleConstraint_cl* MakeGroundPlane(const ConstraintParams& p)
{
    // Only the height counts; x, y and the shape's rotation have no effect.
    return Make<VisParticleConstraintGroundPlane_cl>(p.position[2], p.iOnCollide, p.fPersistance);
}

VisParticleConstraint_cl* MakePlane(const ConstraintParams& p)
{
    // The plane's offset d in n·x + d = 0, chosen so that the shape's position lies on the plane.
    // With the normal (0, 0, 1) and the position (3, 4, 5) it is -5, and any point at z = 5 then
    // gives 0.
    const float fDistance =
        -(p.normal[0] * p.position[0] + p.normal[1] * p.position[1] + p.normal[2] * p.position[2]);
    auto* pPlane =
        Make<VisParticleConstraintPlane_cl>(p.position, p.normal, fDistance, p.iOnCollide, p.fPersistance);
    // A plane is bounded only when both sides are positive and "InfiniteExtent" is off: a size of
    // 10 by 0 is infinite, 10 by 5 is not.
    pPlane->SetInfiniteExtent(p.bInfiniteExtent || p.boxSize.v[0] <= 0.0f || p.boxSize.v[1] <= 0.0f);
    pPlane->SetPlaneSize(p.boxSize.v[0], p.boxSize.v[1]);
    return pPlane;
}

VisParticleConstraint_cl* MakePoint(const ConstraintParams& p)
{
    // Takes the position and radius alone; "OnCollide" and "Persistance" are not passed on for
    // this kind.
    return Make<VisParticleConstraintPoint_cl>(p.position, p.fRadius);
}

VisParticleConstraint_cl* MakeSphere(const ConstraintParams& p)
{
    return Make<VisParticleConstraintSphere_cl>(p.position, p.fRadius, p.bInside, p.iOnCollide,
                                                p.fPersistance);
}

// The axis is a template argument so that each instance fits the table's one-parameter function
// pointer. It is 0, 1 or 2 for world X, Y or Z, so turning the shape does not tilt the cylinder.
template <int iAxis> VisParticleConstraint_cl* MakeCylinder(const ConstraintParams& p)
{
    return Make<VisParticleConstraintInfCylinder_cl>(p.position, p.fRadius, p.bInside, iAxis, p.iOnCollide,
                                                     p.fPersistance);
}

struct ConstraintKind
{
    const char* m_szName; // the shape's "ConstraintType"
    VisParticleConstraint_cl* (*m_pfnMake)(const ConstraintParams& params);
};

// A new kind needs a maker and a row here; CreateShape itself stays the same.
constexpr ConstraintKind kConstraintKinds[] = {
    {"AABox", &MakeAABox},
    {"Cyclone", &MakeCyclone},
    {"Fan", &MakeFan},
    {"GravityPoint", &MakeGravityPoint},
    {"GroundPlane", &MakeGroundPlane},
    {"Plane", &MakePlane},
    {"Point", &MakePoint},
    {"Sphere", &MakeSphere},
    {"XAxis", &MakeCylinder<0>},
    {"YAxis", &MakeCylinder<1>},
    {"ZAxis", &MakeCylinder<2>},
};

// The rows with a null handler name properties for which no setter is given here.
constexpr ShapePropertyHandler kProperties[] = {
    {"Visible", nullptr},
    {"Scaling", nullptr},
    {"ReflectionNoise", &SetFromValue<&VisParticleConstraint_cl::SetReflectionNoise>},
    {"AffectBitmask", &SetFromValue<&VisParticleConstraint_cl::SetAffectBitMask>},
};

} // namespace

VTypedObject* ConstraintShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    const ConstraintKind* pKind = FindNamedEntry(std::span<const ConstraintKind>(kConstraintKinds),
                                                 FindShapeProperty(pShape, "ConstraintType"));
    const ConstraintParams params = ReadParams(shape, pShape);
    // An unknown "ConstraintType" finds no row and gives null, with nothing created.
    return pKind ? pKind->m_pfnMake(params) : nullptr;
}

bool ConstraintShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                          TiXmlElement* pProperty)
{
    return Object3D_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}

// The source must be the constraint and the target the effect or cloth that it acts on; the other
// way round returns false. The two unnamed strings play no part.
bool ConstraintShape_Factory::LinkShapes(VShapeDesc_t& source, VShapeDesc_t& target, const char*, const char*)
{
    auto* pConstraint = ShapeObjectAs<VisParticleConstraint_cl>(source.m_pObject);
    if (!pConstraint)
        return false;
    if (auto* pEffect = ShapeObjectAs<VisParticleEffect_cl>(target.m_pObject)) {
        pEffect->AddConstraint(pConstraint, true);
        return true;
    }
    auto* pCloth = ShapeObjectAs<ClothEntity_cl>(target.m_pObject);
    // The constraint is added to the cloth's mesh, not to the entity, so a cloth that has no mesh
    // yet cannot be linked and returns false.
    if (!pCloth || !pCloth->GetClothMesh())
        return false;
    pCloth->GetClothMesh()->AddConstraint(pConstraint, false);
    return true;
}
