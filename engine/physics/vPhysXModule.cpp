/*
 * Checks what callers pass in and hands it on to the scene's static bodies, its contact filter,
 * its fixed-step world and the ray queries. Unusable geometry gets a warning and id 0, while a
 * null query or an actor of another class is ignored silently. The first call of Instance ties the
 * application's world to the frame: step, then answer the enqueued rays on the stepped world, and
 * drop the bodies when the world unloads. A module constructed directly has no such hooks, so its
 * owner must call Step and HandleEnqueuedRaycasts in that order.
 */
#include "engine/physics/vPhysXModule.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VVector.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsRayQueries.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/vPhysXContactReport.h"
#include "engine/physics/vPhysXObject.h"

#include <cmath>

using engine::detail::IsBox;
using engine::detail::IsFinite;

namespace {

void StepApplicationWorld(float fTimeDifference)
{
    vPhysXModule::Instance().Step(fTimeDifference);
}

void AnswerApplicationRaycasts(float)
{
    vPhysXModule::Instance().HandleEnqueuedRaycasts();
}

void EmptyApplicationWorld(float)
{
    vPhysXModule::Instance().RemoveAllBodies();
}

// The library's actors are its own; anything else (or null) names none.
const engine::detail::PhysicsActor* Own(const vPhysXActor* pActor)
{
    return dynamic_cast<const engine::detail::PhysicsActor*>(pActor);
}

bool IsMeshValid(const std::vector<float>& vertices, const std::vector<int>& indices)
{
    // Both lists are flat triples: nine floats with the indices 0, 1, 2 are one triangle. Checking
    // for whole triples first makes the vertex count below exact.
    if (indices.empty() || indices.size() % 3 != 0 || vertices.size() % 3 != 0)
        return false;
    for (const float v : vertices)
        if (!std::isfinite(v))
            return false;
    const int iVertices = int(vertices.size() / 3);
    // An empty vertex list needs no test of its own: the count is then 0, so the first index
    // already fails.
    for (const int i : indices)
        if (i < 0 || i >= iVertices)
            return false;
    return true;
}

} // namespace

vPhysXModule& vPhysXModule::Instance()
{
    static vPhysXModule module;
    // A local static is initialised once, so the hooks are added once however often Instance is
    // called. The comma expression ends in true only to give the flag a value.
    static const bool s_bHooked =
        (VisFrameHooks::Add(VisFrameHooks::Stage::AfterThinkFunctions, &StepApplicationWorld),
         VisFrameHooks::Add(VisFrameHooks::Stage::AfterPhysicsStep, &AnswerApplicationRaycasts),
         VisFrameHooks::Add(VisFrameHooks::Stage::WorldDeInit, &EmptyApplicationWorld), true);
    (void)s_bHooked;
    return module;
}

// The ray queries are built on the scene, so m_pScene must stay declared before m_pRayQueries:
// members are built in declaration order and destroyed in reverse.
vPhysXModule::vPhysXModule()
    : m_pScene(std::make_unique<engine::detail::PhysicsScene>()),
      m_pRayQueries(std::make_unique<engine::detail::PhysicsRayQueries>(*m_pScene, *this))
{
}

vPhysXModule::~vPhysXModule() = default;

int vPhysXModule::AddStaticBox(const float center[3], const float halfExtents[3],
                               const VisMatrix3x3& rotation, void* pUserData)
{
    if (!IsBox(center, halfExtents) || !IsFinite(rotation)) {
        VMessageLog::Warning("vPhysXModule - static box without size or with a value that is not finite");
        return 0;
    }
    return m_pScene->Statics().AddStaticBox(ToVec3(center), ToVec3(halfExtents), rotation, pUserData);
}

bool vPhysXModule::RemoveStaticBox(int iBodyId)
{
    // The same call as in RemoveStaticMesh: boxes and meshes share one set of ids, so the kind of
    // body is not checked here.
    return m_pScene->Statics().Remove(iBodyId);
}

int vPhysXModule::AddStaticMesh(const std::vector<float>& vertices, const std::vector<int>& indices,
                                uint32_t iCollisionBitmask, void* pUserData)
{
    if (!IsMeshValid(vertices, indices)) {
        VMessageLog::Warning("vPhysXModule - static mesh without whole triangles, with an index outside its "
                             "vertices or with a value that is not finite");
        return 0;
    }
    return m_pScene->Statics().AddStaticMesh(vertices, indices, iCollisionBitmask, pUserData);
}

bool vPhysXModule::RemoveStaticMesh(int iBodyId)
{
    return m_pScene->Statics().Remove(iBodyId);
}

void vPhysXModule::RemoveAllBodies()
{
    m_pScene->ReleaseAllActors();
    m_pScene->Statics().RemoveAll();
}

int vPhysXModule::GetBodyCount() const
{
    return m_pScene->Statics().GetCount() + m_pScene->GetActorCount();
}

bool vPhysXModule::Raycast(const float from[3], const float to[3], VRayHit& hit, const void* pIgnore) const
{
    // HasRay is asked first, so an unusable segment never reaches ClosestHit and the caller's hit
    // stays untouched.
    return engine::detail::HasRay(from, to) &&
           engine::detail::ClosestHit(*m_pScene, ToVec3(from), ToVec3(to), hit, pIgnore);
}

void vPhysXModule::PerformRaycast(VisPhysicsRaycastClosestResult_cl* pQuery)
{
    if (pQuery)
        m_pRayQueries->Perform(*pQuery);
}

void vPhysXModule::EnqueueRaycast(VisPhysicsRaycastClosestResult_cl* pQuery)
{
    if (pQuery)
        m_pRayQueries->Enqueue(*pQuery);
}

void vPhysXModule::CancelRaycast(VisPhysicsRaycastClosestResult_cl* pQuery)
{
    if (pQuery)
        m_pRayQueries->Cancel(*pQuery);
}

void vPhysXModule::HandleEnqueuedRaycasts()
{
    m_pRayQueries->HandleEnqueued();
}

void vPhysXModule::Step(float fTimeDifference)
{
    m_pScene->Step(fTimeDifference);
}

void vPhysXModule::SetShapePairIgnored(vPhysXWheelShape* pWheel, vPhysXActor* pActor, int iShape,
                                       bool bIgnore)
{
    // The cast gives null for a null pointer or a foreign wheel, and the call then does nothing.
    // The filter is given the owner's id and the wheel's index, not pointers.
    const auto* pOwn = dynamic_cast<const engine::detail::PhysicsWheel*>(pWheel);
    const auto* pOther = Own(pActor);
    if (pOwn && pOther)
        m_pScene->Filter().SetWheelPairIgnored(pOwn->Owner().GetId(), pOwn->GetIndex(), pOther->GetId(),
                                               iShape, bIgnore);
}

void vPhysXModule::SetShapePairIgnored(vPhysXActor* pActorA, int iShapeA, vPhysXActor* pActorB, int iShapeB,
                                       bool bIgnore)
{
    const auto *pA = Own(pActorA), *pB = Own(pActorB);
    if (pA && pB)
        m_pScene->Filter().SetShapePairIgnored(pA->GetId(), iShapeA, pB->GetId(), iShapeB, bIgnore);
}

void vPhysXModule::SetActorPairIgnored(vPhysXActor* pActorA, vPhysXActor* pActorB, bool bIgnore)
{
    const auto *pA = Own(pActorA), *pB = Own(pActorB);
    if (pA && pB)
        m_pScene->Filter().SetActorPairIgnored(pA->GetId(), pB->GetId(), bIgnore);
}

bool vPhysXModule::IsActorPairIgnored(const vPhysXActor* pActorA, const vPhysXActor* pActorB) const
{
    const auto *pA = Own(pActorA), *pB = Own(pActorB);
    return pA && pB && m_pScene->Filter().IsActorPairIgnored(pA->GetId(), pB->GetId());
}

void vPhysXModule::SetFixedTimeStep(float fStep, int iMaxSteps)
{
    // A refused step has changed nothing, so the previous step and limit stay in force after the
    // warning.
    if (!m_pScene->World().SetFixedStep(fStep, iMaxSteps))
        VMessageLog::Warning("vPhysXModule - fixed step %g with at most %d steps ignored", double(fStep),
                             iMaxSteps);
}

float vPhysXModule::GetFixedTimeStep() const
{
    return m_pScene->World().GetFixedStep();
}

int vPhysXModule::GetMaxSteps() const
{
    return m_pScene->World().GetMaxSteps();
}

int vPhysXModule::GetContactKind(const vPhysXContactReport& report, const vPhysXObject* pReceiver)
{
    // The receiver may be on either side: if it is collider 1, the other is collider 0. The null
    // test matters because static geometry also has a null m_pObject, which a null receiver would
    // otherwise match.
    const vPhysXCollider* pOther = nullptr;
    if (pReceiver && report.m_Colliders[0].m_pObject == pReceiver)
        pOther = &report.m_Colliders[1];
    else if (pReceiver && report.m_Colliders[1].m_pObject == pReceiver)
        pOther = &report.m_Colliders[0];
    if (!pOther)
        return CONTACT_NONE;
    // A null object means static geometry, whereas an object without an actor has lost its body,
    // so the two tests give different answers and the object must be tested before GetActor is
    // called on it.
    if (!pOther->m_pObject)
        return CONTACT_STATIC;
    const vPhysXActor* pActor = pOther->m_pObject->GetActor();
    if (!pActor)
        return CONTACT_NONE;
    return pActor->IsDynamic() ? CONTACT_DYNAMIC : CONTACT_KINEMATIC;
}

engine::detail::PhysicsScene& vPhysXModule::GetScene() const
{
    return *m_pScene;
}
