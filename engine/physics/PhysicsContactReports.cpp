/*
 * Collects the contacts of a frame's steps into one record per pair of bodies and, when the frame
 * delivers, tells the owners of pairs that have just begun to touch. The adding functions run
 * during the steps and all reach a record through TouchOf, which starts it afresh at the pair's
 * first touch of the frame. Deliver copies out the new pairs and ages the records, and only then
 * lets Send call the handlers, which may change the scene. Records name bodies by user index
 * instead of pointer, so each side can be looked up again after a handler has run.
 */
#include "engine/physics/PhysicsContactReports.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsCharacter.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/vPhysXContactReport.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::detail {

namespace {

// Newtons to the world's kilogram centimetres per second squared.
constexpr float kForceToWorld = VUnits::CENTIMETRES_PER_METRE;
// Bullet keeps contact points a little apart from the surfaces; closer than this (metres) touches.
constexpr float kTouchDistance = 0.01f;

bool IsActorId(int iIndex)
{
    return iIndex > 0;
}

// False when a side that was an actor is gone; else its object (null for static geometry, which
// gives its user data instead), and the object again as the controller when it is a character's.
bool ResolveSide(const PhysicsScene& scene, int iIndex, vPhysXCollider& collider)
{
    // Cleared first because Send resolves into the same report once for each receiver.
    collider = vPhysXCollider();
    if (!IsActorId(iIndex)) {
        // Static bodies carry their number negated: index -3 asks for the user data of static 3.
        collider.m_pUserData = scene.Statics().GetUserData(-iIndex);
        return true;
    }
    const PhysicsActor* pActor = scene.FindActor(iIndex);
    if (!pActor)
        return false;
    collider.m_pObject = pActor->GetObject();
    if (pActor->GetCharacter())
        collider.m_pController = collider.m_pObject;
    return true;
}

// The character that answered with a push shoves the other side, when that is a dynamic body.
void Answer(const PhysicsScene& scene, const vPhysXContactReport& report, int iReceiver, int iOther,
            const btVector3& vNormalToFirst, bool bReceiverFirst)
{
    // Both are looked up again, since the handler that has just run may have removed either; a
    // null then ends the push.
    const PhysicsActor* pReceiver = scene.FindActor(iReceiver);
    PhysicsActor* pOther = IsActorId(iOther) ? scene.FindActor(iOther) : nullptr;
    if (report.m_iAnswer != vPhysXContactReport::ANSWER_PUSH || !pReceiver || !pOther ||
        !pReceiver->GetCharacter())
        return;
    // The push must lead away from the character. The stored normal points towards the first body,
    // so it is turned round when the character is first: a normal of (0, 0, 1) becomes a push
    // along (0, 0, -1).
    pReceiver->GetCharacter()->Push(*pOther, ToPhysics(report.m_vPoint),
                                    bReceiverFirst ? -vNormalToFirst : vNormalToFirst);
}

} // namespace

void PhysicsContactReports::Add(const btPersistentManifold& manifold, const btManifoldPoint& point,
                                float fForce)
{
    const int a = manifold.getBody0()->getUserIndex(), b = manifold.getBody1()->getUserIndex();
    if (!IsActorId(a) && !IsActorId(b))
        return;
    bool bNew = false;
    Touch& touch = TouchOf(a, b, bNew);
    // Force and impulse keep separate maxima: the force is a step's total for the manifold, while
    // the point and normal follow the strongest single contact, perhaps from another step.
    if (fForce > touch.fForce)
        touch.fForce = fForce;
    const float fImpulse = float(point.getAppliedImpulse());
    // A fresh record starts at -1, so even a contact with impulse 0 sets the point and normal; a
    // later equal one leaves them alone.
    if (fImpulse <= touch.fImpulse)
        return;
    touch.fImpulse = fImpulse;
    touch.vPoint = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5);
    // Bullet's normal points towards body 0. If an earlier manifold named the pair the other way
    // round, as (5, -2) against (-2, 5) now, it is flipped to keep pointing towards the record's
    // first body.
    touch.vNormal = touch.iFirst == a ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
}

PhysicsContactReports::Touch& PhysicsContactReports::TouchOf(int a, int b, bool& bNew)
{
    // KeyOf sorts the indices, so (7, 3) and (3, 7) share a record. A pair not in the map gets a
    // default one, which counts as new.
    Touch& touch = m_touches[KeyOf(a, b)];
    bNew = !touch.bThisFrame;
    if (bNew) {
        Touch fresh;
        fresh.iFirst = a;
        fresh.iSecond = b;
        fresh.bThisFrame = true;
        // The only value carried over from the last frame; without it a lasting touch would be
        // reported every frame.
        fresh.bBefore = touch.bBefore;
        touch = fresh;
    }
    return touch;
}

void PhysicsContactReports::AddUnsolved(const btPersistentManifold& manifold, const btManifoldPoint& point)
{
    Add(manifold, point, 0.0f);
}

void PhysicsContactReports::AddSolved(btDispatcher& dispatcher, float fStep)
{
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        // The impulses of all points are summed before the first Add, so every touching point
        // passes the same total: four points of 0.5 in a step of 0.01 s give 2 / 0.01 = 200
        // newtons.
        float fImpulse = 0.0f;
        for (int i = 0; i < manifold.getNumContacts(); ++i)
            fImpulse += float(manifold.getContactPoint(i).getAppliedImpulse());
        for (int i = 0; i < manifold.getNumContacts(); ++i)
            if (manifold.getContactPoint(i).getDistance() <= kTouchDistance)
                Add(manifold, manifold.getContactPoint(i), fImpulse / fStep);
    }
}

void PhysicsContactReports::AddTouch(int iCharacter, int iOther, const btVector3& point,
                                     const btVector3& normal)
{
    bool bNew = false;
    Touch& touch = TouchOf(iCharacter, iOther, bNew);
    // A record already made this frame keeps its point. One made here keeps its impulse of -1, so
    // a later manifold contact with impulse 0 or more replaces it.
    if (!bNew)
        return;
    touch.vPoint = point;
    touch.vNormal = normal;
}

void PhysicsContactReports::Send(const PhysicsScene& scene, const Touch& touch)
{
    vPhysXContactReport report;
    ToWorld(touch.vPoint, report.m_vPoint);
    // A direction has no unit, so it is copied unscaled, unlike the point.
    for (int i = 0; i < 3; ++i)
        report.m_vNormal[i] = float(touch.vNormal[i]);
    report.m_fForce = touch.fForce * kForceToWorld;
    for (const int iReceiver : {touch.iFirst, touch.iSecond}) {
        // A handler before this one may have removed either body.
        if (!ResolveSide(scene, touch.iFirst, report.m_Colliders[0]) ||
            !ResolveSide(scene, touch.iSecond, report.m_Colliders[1]))
            return;
        const PhysicsActor* pReceiver = scene.FindActor(iReceiver);
        VisBaseEntity_cl* pOwner = pReceiver ? pReceiver->GetObject()->GetOwner() : nullptr;
        // Goes on instead of returning: the other side may still have an owner to tell.
        if (!pOwner || pOwner->IsBeingRemoved())
            continue;
        // Reset for each receiver, or the first one's push would count as the second one's answer
        // too.
        report.m_iAnswer = vPhysXContactReport::ANSWER_NONE;
        pOwner->MessageFunction(vPhysXModule::MESSAGE_CONTACT, reinterpret_cast<intptr_t>(&report), 0);
        const bool bFirst = iReceiver == touch.iFirst;
        Answer(scene, report, iReceiver, bFirst ? touch.iSecond : touch.iFirst, touch.vNormal, bFirst);
    }
}

void PhysicsContactReports::Deliver(const PhysicsScene& scene)
{
    // A handler may run frames of its own, which deliver too: this frame's list is its own.
    std::vector<Touch> started = std::move(m_started);
    started.clear();
    // Touching in frames 1 and 2, apart in 3 and touching in 4, a pair is reported in 1, kept
    // silently in 2, erased in 3 and reported again in 4.
    for (auto it = m_touches.begin(); it != m_touches.end();) {
        Touch& touch = it->second;
        if (!touch.bThisFrame) {
            it = m_touches.erase(it);
            continue;
        }
        if (!touch.bBefore)
            started.push_back(touch);
        touch.bBefore = true;
        touch.bThisFrame = false;
        ++it;
    }
    // Sent from copies after the walk, because frames run by a handler can add to or erase from
    // m_touches.
    for (const Touch& touch : started)
        Send(scene, touch);
    m_started = std::move(started);
}

} // namespace engine::detail
