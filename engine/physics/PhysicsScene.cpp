/*
 * Wires the Bullet world to the actors, contact filter, joints and reports that share it. Two
 * hooks set on the dynamics world feed the reports: one as the filter prunes contacts, the other
 * with the step's length. Step has the world call BeforeStep for its fixed steps, and EndFrame
 * follows only if at least one ran.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsCharacter.h"
#include "engine/physics/PhysicsDynamicsWorld.h"
#include "engine/physics/PhysicsJoints.h"
#include "engine/physics/vPhysXObject.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

// The statics and joints are built on m_world's dynamics, so m_world must stay declared before
// them.
PhysicsScene::PhysicsScene()
    : m_statics(m_world.Dynamics()), m_pJoints(std::make_shared<PhysicsJoints>(m_world.Dynamics()))
{
    m_world.Dynamics().SetHooks(
        [this](btDispatcher& dispatcher, float) {
            m_filter.Prune(dispatcher, *this,
                           [this](const btPersistentManifold& manifold, const btManifoldPoint& point) {
                               m_reports.AddUnsolved(manifold, point);
                           });
        },
        [this](btDispatcher& dispatcher, float fStep) { m_reports.AddSolved(dispatcher, fStep); });
}

PhysicsScene::~PhysicsScene()
{
    // Must come before the joints are reset, since Unregister goes through m_pJoints.
    ReleaseAllActors();
    m_pJoints.reset();
    // The hooks capture this and use m_filter and m_reports, which are destroyed before m_world.
    m_world.Dynamics().SetHooks(nullptr, nullptr);
}

int PhysicsScene::Register(PhysicsActor& actor)
{
    const int id = m_iNextActorId++;
    m_actors.emplace(id, &actor);
    return id;
}

void PhysicsScene::Unregister(const PhysicsActor& actor)
{
    // Joints and ignored pairs go while the id still finds its actor; the map entry goes last.
    m_pJoints->RemoveFor(actor.GetId());
    m_filter.ForgetActor(actor.GetId());
    m_actors.erase(actor.GetId());
}

PhysicsActor* PhysicsScene::FindActor(int iId) const
{
    const auto it = m_actors.find(iId);
    return it == m_actors.end() ? nullptr : it->second;
}

PhysicsActor* PhysicsScene::FindActor(const btCollisionObject& object) const
{
    // Ids start at 1, so an index of 0 or below, such as a static body's, is no actor.
    return object.getUserIndex() > 0 ? FindActor(object.getUserIndex()) : nullptr;
}

void PhysicsScene::ReleaseAllActors()
{
    // Objects are gathered first because a release that reaches Unregister would erase from the
    // map being walked.
    std::vector<vPhysXObject*> objects;
    for (const auto& [id, pActor] : m_actors)
        objects.push_back(pActor->GetObject());
    for (vPhysXObject* pObject : objects)
        pObject->ReleaseActor();
}

void PhysicsScene::BeforeStep(int iStep, int iSteps)
{
    for (const auto& [id, pActor] : m_actors) {
        pActor->ApplyPendingForces();
        pActor->ApproachTarget(iStep, iSteps);
    }
    // After the bodies the game drives, so that a character stands on where its floor now is.
    for (const auto& [id, pActor] : m_actors)
        if (PhysicsCharacter* pCharacter = pActor->GetCharacter())
            pCharacter->Step(m_world.GetFixedStep(), iStep, iSteps);
}

void PhysicsScene::NoteCharacterTouch(int iCharacter, const btCollisionObject& other, const btVector3& point,
                                      const btVector3& normal)
{
    m_reports.AddTouch(iCharacter, other.getUserIndex(), point, normal);
}

int PhysicsScene::Step(float fSeconds)
{
    const int iSteps = m_world.Step(fSeconds, [this](int iStep, int iSteps) { BeforeStep(iStep, iSteps); });
    if (iSteps > 0)
        EndFrame();
    return iSteps;
}

void PhysicsScene::EndFrame()
{
    for (const auto& [id, pActor] : m_actors) {
        // Cleared per frame, not per fixed step: with three steps ApplyPendingForces runs three
        // times before this, and with none the forces wait for a later frame.
        pActor->ClearPendingForces();
        pActor->GetObject()->UpdateOwner();
    }
    // Sent after the loop, when every owner already has its new pose.
    m_reports.Deliver(*this);
}

} // namespace engine::detail
