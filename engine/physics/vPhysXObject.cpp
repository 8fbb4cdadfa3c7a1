/*
 * Builds the Bullet body for an entity and keeps body and entity at matching places. Each creation
 * method releases the old actor, checks its input, builds one child shape and gives it to
 * Body::Make; the capsule controller makes its actor and character itself. Later calls branch on
 * what exists: with a character, places pass through the alignment offset and rotations leave the
 * body alone, while a plain actor takes the pose as given. Placements from the game go to body and
 * owner together, and UpdateOwner carries the simulated pose back to the owner.
 */
#include "engine/physics/vPhysXObject.h"

#include "engine/base/VMessageLog.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsCharacter.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsModelTriangles.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/vPhysXModule.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

using engine::detail::PhysicsActor;
using engine::detail::PhysicsCharacter;

namespace {

// Bullet pads a hull by its margin; a centimetre keeps a bus's hull close to its model.
constexpr float kHullMargin = 0.01f;

// kg from the mass, else from the density (kg per cubic metre) and the volume; 0 when neither.
float MassOf(float fMass, float fDensity, float fCubicMetres)
{
    // A mass that is zero, negative or not finite falls through to the density: -1 kg with 800 kg
    // per cubic metre and 2 cubic metres gives 1600 kg.
    if (std::isfinite(fMass) && fMass > 0.0f)
        return fMass;
    if (std::isfinite(fDensity) && fDensity > 0.0f && fCubicMetres > 0.0f)
        return fDensity * fCubicMetres;
    return 0.0f;
}

// False, with a warning, for a scaling that is zero along an axis or not finite.
bool ScaleOf(const float scaling[3], btVector3& scale)
{
    const float one[3] = {1, 1, 1};
    const float* s = scaling ? scaling : one;
    // The product is 0 as soon as one factor is. Negative factors pass, so a mirrored model (-1,
    // 1, 1) is accepted.
    if (!engine::detail::IsFinite(s) || s[0] * s[1] * s[2] == 0.0f) {
        VMessageLog::Warning("vPhysXObject - model scaling that is zero or not finite: no body");
        return false;
    }
    scale = btVector3(s[0], s[1], s[2]);
    return true;
}

// The model's triangles, scaled; false, with a warning, for a bad scaling or none to take.
bool TrianglesOf(const VisModel_cl& model, const float scaling[3], engine::detail::ModelTriangles& triangles)
{
    btVector3 scale;
    if (!ScaleOf(scaling, scale))
        return false;
    triangles = engine::detail::CollectTriangles(model, scale);
    if (!triangles.IsEmpty())
        return true;
    VMessageLog::Warning("vPhysXObject - model '%s' has no collision node or triangles: no body",
                         model.GetFileName().c_str());
    return false;
}

std::unique_ptr<btTriangleMesh> MeshOf(const engine::detail::ModelTriangles& triangles)
{
    auto pMesh = std::make_unique<btTriangleMesh>();
    // Adding to i, not subtracting from the unsigned size, keeps an empty list from wrapping
    // round. Leftover indices are dropped: 7 indices give two triangles, starting at 0 and 3.
    for (size_t i = 0; i + 2 < triangles.indices.size(); i += 3)
        pMesh->addTriangle(triangles.vertices[size_t(triangles.indices[i])],
                           triangles.vertices[size_t(triangles.indices[i + 1])],
                           triangles.vertices[size_t(triangles.indices[i + 2])]);
    return pMesh;
}

float BoxVolume(const btVector3& halfExtents)
{
    // Each half extent counts twice, hence 8: half extents of 1, 0.5 and 2 metres give 8 cubic
    // metres.
    return float(8 * halfExtents.x() * halfExtents.y() * halfExtents.z());
}

// Where the body goes for its owner: the owner's model is turned against the body by the offset.
btTransform BodyPose(const VisBaseEntity_cl* pOwner, const VisMatrix3x3& ownerRotationOffset)
{
    if (!pOwner)
        return btTransform::getIdentity();
    // SetRotation and UpdateOwner give the owner the body's rotation times the offset, so the
    // body's own is the owner's times the inverse. Without it a new body would take the offset in,
    // and the owner would get it twice.
    return engine::detail::ToPhysics(pOwner->GetRotationMatrix() * ownerRotationOffset.Inverted(),
                                     pOwner->GetPosition());
}

bool IsCapsule(float fHalfHeight, float fRadius, float fStepHeight, float fSlopeLimit, float fSkinWidth,
               float fGravityFactor)
{
    for (const float f : {fHalfHeight, fRadius, fStepHeight, fSlopeLimit, fSkinWidth, fGravityFactor})
        if (!std::isfinite(f))
            return false;
    // A half height of 0 is allowed and leaves a sphere. Slope limit and gravity factor need only
    // be finite, so the factor may be negative.
    return fHalfHeight >= 0.0f && fRadius > 0.0f && fStepHeight >= 0.0f && fSkinWidth >= 0.0f;
}

btVector3 Minus(const float a[3], const float b[3])
{
    return engine::detail::ToPhysics(glm::vec3(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
}

} // namespace

// The character is built from a reference to the actor, so pCharacter must stay declared after
// pActor: members are destroyed in reverse order, the character first. The scene is borrowed, not
// owned.
struct vPhysXObject::Body
{
    engine::detail::PhysicsScene& scene;
    std::unique_ptr<PhysicsActor> pActor;
    std::unique_ptr<PhysicsCharacter> pCharacter; // with a capsule controller's actor

    // The new actor at the owner's pose.
    bool Make(vPhysXObject& object, bool bKinematic, float fMass, PhysicsActor::Child child)
    {
        // Callers have released the old actor by now; otherwise the new one would be constructed
        // while the old one still existed.
        pActor = std::make_unique<PhysicsActor>(scene, object, bKinematic, fMass,
                                                BodyPose(object.GetOwner(), object.GetOwnerRotationOffset()),
                                                std::move(child));
        return true;
    }
};

// The scene is chosen here once and, being held by reference, cannot be changed later: every body
// this object makes goes into the same world.
vPhysXObject::vPhysXObject(VisBaseEntity_cl* pOwner, vPhysXModule* pModule)
    : m_pOwner(pOwner), m_pBody(std::make_unique<Body>(Body{
                            (pModule ? *pModule : vPhysXModule::Instance()).GetScene(), nullptr, nullptr}))
{
}

// Defined here because deleting Body needs its full type, which the header only declares.
vPhysXObject::~vPhysXObject() = default;

bool vPhysXObject::CreateDynamicBox(const float center[3], const float halfExtents[3], float fMass,
                                    float fDensity)
{
    using namespace engine::detail;
    ReleaseActor();
    if (!IsBox(center, halfExtents)) {
        VMessageLog::Warning("vPhysXObject - box without size or with a value that is not finite: no body");
        return false;
    }
    const btVector3 half = ToPhysics(halfExtents);
    // The half extents are already in metres, so the volume fits a density per cubic metre.
    const float fBodyMass = MassOf(fMass, fDensity, BoxVolume(half));
    if (fBodyMass <= 0.0f) {
        VMessageLog::Warning("vPhysXObject - box without mass or density: no body");
        return false;
    }
    PhysicsActor::Child child;
    child.pShape = std::make_unique<btBoxShape>(half);
    // The box is offset inside the body, so the body's own pose can stay that of the owner.
    child.local.setOrigin(ToPhysics(center));
    return m_pBody->Make(*this, false, fBodyMass, std::move(child));
}

bool vPhysXObject::CreateDynamicConvex(const VisModel_cl& model, float fMass, float fDensity,
                                       const float scaling[3])
{
    using namespace engine::detail;
    ReleaseActor();
    ModelTriangles triangles;
    if (!TrianglesOf(model, scaling, triangles))
        return false;
    auto pHull = std::make_unique<btConvexHullShape>();
    // Goes by the indices, so only points that a triangle uses are added, shared ones repeatedly.
    // The false puts off Bullet's bounding box update, which would otherwise run for each point.
    for (const int i : triangles.indices)
        pHull->addPoint(triangles.vertices[size_t(i)], false);
    // Makes up for the updates put off above; getAabb below relies on this stored box.
    pHull->recalcLocalAabb();
    pHull->setMargin(kHullMargin);
    btVector3 min, max;
    pHull->getAabb(btTransform::getIdentity(), min, max);
    // A mirrored model bounds its volume all the same, wound the other way.
    const float fBounded = std::abs(triangles.Volume());
    // Triangles that enclose nothing, such as a flat sheet, fall back to the hull's bounding box.
    // Half of max - min gives the half extents: corners at -1 and 1 on each axis make 8 cubic
    // metres.
    const float fVolume = fBounded > 0.0f ? fBounded : BoxVolume((max - min) * 0.5f);
    const float fBodyMass = MassOf(fMass, fDensity, fVolume);
    // A volume that is not finite stops the body even when a valid mass was given.
    if (fBodyMass <= 0.0f || !std::isfinite(fVolume)) {
        VMessageLog::Warning("vPhysXObject - hull of '%s' without mass or density: no body",
                             model.GetFileName().c_str());
        return false;
    }
    PhysicsActor::Child child;
    child.pShape = std::move(pHull);
    std::unique_ptr<btTriangleMesh> pSwept = MeshOf(triangles);
    // The shape keeps a bare pointer to the triangle mesh, so the child must own both. Moving the
    // unique_ptr afterwards does not change the mesh's address.
    child.pSweptShape = std::make_unique<btBvhTriangleMeshShape>(pSwept.get(), true);
    child.pSweptMesh = std::move(pSwept);
    return m_pBody->Make(*this, false, fBodyMass, std::move(child));
}

bool vPhysXObject::CreateKinematicMesh(const VisModel_cl& model, const float scaling[3])
{
    using namespace engine::detail;
    ReleaseActor();
    ModelTriangles triangles;
    if (!TrianglesOf(model, scaling, triangles))
        return false;
    std::unique_ptr<btTriangleMesh> pMesh = MeshOf(triangles);
    PhysicsActor::Child child;
    child.pShape = std::make_unique<btBvhTriangleMeshShape>(pMesh.get(), true);
    child.pMesh = std::move(pMesh);
    // Bullet's BVH triangle mesh shape is not meant for moving dynamic bodies, hence kinematic
    // with mass 0.
    return m_pBody->Make(*this, true, 0.0f, std::move(child));
}

vPhysXActor* vPhysXObject::GetActor() const
{
    // The pointer is borrowed and ends with the next creation call or ReleaseActor, so fetch it
    // again after those.
    return m_pBody->pActor.get();
}

void vPhysXObject::ReleaseActor()
{
    // The character goes first, since it refers to the actor. With no body both resets do nothing.
    m_pBody->pCharacter.reset();
    m_pBody->pActor.reset();
}

bool vPhysXObject::InitCapsuleController(float fHalfHeight, float fRadius, float fGravityFactor,
                                         float fStepHeight, float fSlopeLimit, float fSkinWidth,
                                         void* pUserData)
{
    using namespace engine::detail;
    ReleaseActor();
    if (!IsCapsule(fHalfHeight, fRadius, fStepHeight, fSlopeLimit, fSkinWidth, fGravityFactor)) {
        VMessageLog::Warning(
            "vPhysXObject - capsule without size or with a value that is not finite: no body");
        return false;
    }
    PhysicsCharacter::Settings settings;
    // Lengths are converted to metres; the gravity factor is a ratio and the slope limit an angle,
    // so both pass unchanged.
    settings.fHalfHeight = VUnits::ToMetres(fHalfHeight);
    settings.fRadius = VUnits::ToMetres(fRadius);
    settings.fGravityFactor = fGravityFactor;
    settings.fStepHeight = VUnits::ToMetres(fStepHeight);
    settings.fSlopeLimit = fSlopeLimit;
    settings.fSkinWidth = VUnits::ToMetres(fSkinWidth);
    // Bullet wants the full distance between the sphere centres, hence twice the half height.
    // Radius 0.3 and half height 0.6 metres make a capsule 1.8 metres tall.
    auto pCapsule = std::make_unique<btCapsuleShapeZ>(settings.fRadius, 2.0f * settings.fHalfHeight);
    // Taken before the pointer moves into the child; the shape itself stays where it is, so the
    // reference holds while the shape lives.
    const btConvexShape& capsule = *pCapsule;
    PhysicsActor::Child child;
    child.pShape = std::move(pCapsule);
    // Raises the capsule so that its lowest point is the body's origin: with the sizes above its
    // centre is at 0.9 metres.
    child.local.setOrigin(btVector3(0, 0, settings.fRadius + settings.fHalfHeight));
    // Contacts with it are reported; what it pushes, it pushes by its answer to them.
    child.iFlags = vPhysXActor::SHAPE_DISABLE_RESPONSE;
    child.iGroup = vPhysXActor::CHARACTER_SHAPE_GROUP;
    const float origin[3] = {0, 0, 0};
    const float* position = m_pOwner ? m_pOwner->GetPosition() : origin;
    // The owner's rotation is left out, which keeps the capsule upright. An alignment offset must
    // be set before this call to count here.
    const btTransform foot(btMatrix3x3::getIdentity(), Minus(position, m_vAlignmentOffset));
    m_pBody->pActor =
        std::make_unique<PhysicsActor>(m_pBody->scene, *this, true, 0.0f, foot, std::move(child));
    if (pUserData)
        m_pBody->pActor->Body().setUserPointer(pUserData);
    m_pBody->pCharacter = std::make_unique<PhysicsCharacter>(*m_pBody->pActor, capsule, settings);
    // The actor gets a bare pointer; Body keeps ownership.
    m_pBody->pActor->SetCharacter(m_pBody->pCharacter.get());
    return true;
}

bool vPhysXObject::IsCapsuleController() const
{
    return m_pBody->pCharacter != nullptr;
}

// Only stores the offset. An existing capsule stays put, and the next UpdateOwner moves the owner
// instead.
void vPhysXObject::SetAllignmentOffset(const float offset[3])
{
    if (!offset || !engine::detail::IsFinite(offset))
        return;
    for (int i = 0; i < 3; ++i)
        m_vAlignmentOffset[i] = offset[i];
}

void vPhysXObject::Move(const float displacement[3])
{
    if (m_pBody->pCharacter && displacement && engine::detail::IsFinite(displacement))
        m_pBody->pCharacter->AddDisplacement(engine::detail::ToPhysics(displacement));
}

void vPhysXObject::SetStepHeight(float fHeight)
{
    // A negative height becomes 0; one that is not finite is ignored and the old height stays.
    if (m_pBody->pCharacter && std::isfinite(fHeight))
        m_pBody->pCharacter->SetStepHeight(VUnits::ToMetres(std::max(0.0f, fHeight)));
}

void vPhysXObject::SetCharacterInteraction(int iInteraction)
{
    // Any value other than CHARACTERS_PASS means blocking.
    if (m_pBody->pCharacter)
        m_pBody->pCharacter->SetPassesCharacters(iInteraction == CHARACTERS_PASS);
}

void vPhysXObject::SetCarriedByGround(bool bCarried)
{
    if (m_pBody->pCharacter)
        m_pBody->pCharacter->SetCarriedByGround(bCarried);
}

bool vPhysXObject::IsOnGround() const
{
    return m_pBody->pCharacter && m_pBody->pCharacter->IsOnGround();
}

void vPhysXObject::SetPosition(const float position[3])
{
    if (!position || !engine::detail::IsFinite(position))
        return;
    // The foot gets the position less the offset, the owner the position itself: z 100 with offset
    // 10 puts the foot at 90, and UpdateOwner adds the 10 back.
    if (m_pBody->pCharacter)
        m_pBody->pCharacter->Place(Minus(position, m_vAlignmentOffset));
    else if (m_pBody->pActor)
        m_pBody->pActor->SetGlobalPosition(position);
    if (m_pOwner)
        m_pOwner->SetPosition(position);
}

void vPhysXObject::ShiftPosition(const float position[3])
{
    // Without a character there is no fall to preserve, so SetPosition does the work, with its own
    // check for null.
    if (!m_pBody->pCharacter) {
        SetPosition(position);
        return;
    }
    if (!position || !engine::detail::IsFinite(position))
        return;
    m_pBody->pCharacter->Shift(Minus(position, m_vAlignmentOffset));
    if (m_pOwner)
        m_pOwner->SetPosition(position);
}

void vPhysXObject::SetRotation(const VisMatrix3x3& rotation)
{
    if (!engine::detail::IsFinite(rotation))
        return;
    // With a character only the owner turns.
    if (m_pBody->pActor && !m_pBody->pCharacter)
        m_pBody->pActor->SetGlobalOrientation(rotation);
    if (m_pOwner)
        m_pOwner->SetRotationMatrix(rotation * m_mOwnerRotationOffset);
}

void vPhysXObject::UpdateOwner()
{
    if (!m_pBody->pActor || !m_pOwner)
        return;
    float position[3];
    m_pBody->pActor->GetGlobalPosition(position);
    if (m_pBody->pCharacter) {
        for (int i = 0; i < 3; ++i)
            position[i] += m_vAlignmentOffset[i];
        // Goes straight to the owner: this object's SetPosition would also place the character
        // again.
        m_pOwner->SetPosition(position);
        return;
    }
    m_pOwner->SetPositionAndRotation(position,
                                     m_pBody->pActor->GetGlobalOrientation() * m_mOwnerRotationOffset);
}

void vPhysXObject::SetOwnerRotationOffset(const VisMatrix3x3& offset)
{
    if (!engine::detail::IsFinite(offset))
        return;
    m_mOwnerRotationOffset = offset;
    // The model turns at once, not only after the next step (a kneeling bus at rest).
    if (m_pBody->pActor && m_pOwner)
        m_pOwner->SetRotationMatrix(m_pBody->pActor->GetGlobalOrientation() * m_mOwnerRotationOffset);
}

void vPhysXObject::AddForce(const float force[3])
{
    // Without an actor the force is lost, not kept for a later body.
    if (m_pBody->pActor)
        m_pBody->pActor->AddForce(force);
}

void vPhysXObject::SetCollisionBitmask(uint32_t iMask)
{
    // Kept even without an actor, so GetCollisionBitmask still reports it.
    m_iCollisionBitmask = iMask;
    if (m_pBody->pActor)
        m_pBody->pActor->ApplyCollisionBitmask(iMask);
}
