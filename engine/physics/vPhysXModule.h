// The application's physics world, the PhysX binding's module as the game calls it, run on
// Bullet: static boxes and triangle meshes, the entities' dynamic and kinematic bodies
// (vPhysXObject, vPhysXActor), spherical joints, contact reports, closest-hit rays and ray
// queries with a callback. No Bullet type or header leaks out of this library.
//
// The physics contract, for everything that puts a body in this world:
// - Units: positions, extents and distances go in and come out in world units (centimetres,
//   VUnits); speeds in centimetres per second, masses in kilograms, times in seconds. The
//   library converts to Bullet's metres at its edge (PhysicsConversions.h) and nowhere else.
//   z is up; gravity pulls along -z.
// - Who moves an entity: a static body never moves, and its entity is not moved by it. A body
//   the game drives (kinematic) is moved through its actor, by a target it reaches in the next
//   step (pushing what is in its way) or by a direct pose. A dynamic body is moved by the solver.
//   Both kinds hand their pose to their entity after the step; placing a body through its
//   vPhysXObject places the entity with it.
// - When: the world steps once per engine frame in the frame stage after the think functions
//   (VisFrameHooks::Stage::AfterThinkFunctions), with the frame's time cut into fixed steps;
//   after a frame that ran at least one step the bodies' poses are copied to their entities,
//   then the contacts are reported, so the update event, the cameras and the rendering see the
//   stepped world. A frame shorter than a step steps nothing, and keeps its forces for the next.
//   The enqueued ray queries are answered in the next stage (AfterPhysicsStep), on the stepped
//   world, every frame.
// - Contact reports: each pair of bodies (at least one of them an entity's) that touched during
//   the frame's steps is reported as MESSAGE_CONTACT to each side's entity, with the point of
//   the strongest contact, its normal and the largest force of a step (0 for a touch the solver
//   did not push: a child without response). A pair is reported in the frame its touching
//   starts and then not again until it has been apart for a frame, so a resting contact is
//   reported once. A handler may remove entities: a body removed in a handler gets no further
//   report and appears in none.
// - Characters' capsules (vPhysXObject::InitCapsuleController) move in each fixed step after the
//   bodies the game drives, by the displacements the game gave them; what their sweeps touch is
//   reported as a contact with no force, and a character may answer a report with a push
//   (vPhysXContactReport::m_iAnswer). What a capsule meets is in docs/formats.md.
// - Wheels (vPhysXWheelShape) act on their actors' bodies at the start of each fixed step, before
//   gravity and the solver; their units are SI apart from the lengths (docs/formats.md).
// - Dominance groups are kept on the actors for the callers; Bullet's solver treats every pair
//   alike. A child's collision group is kept too; the collision bitmask decides what collides.
#pragma once

#include "engine/core/VisMatrix3x3.h"
#include "engine/physics/VRayHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class vPhysXActor;
class vPhysXObject;
class vPhysXWheelShape;
class VisPhysicsRaycastClosestResult_cl;
struct vPhysXContactReport;

namespace engine::detail {
class PhysicsRayQueries;
class PhysicsScene;
} // namespace engine::detail

class vPhysXModule
{
public:
    // The entity message that carries a vPhysXContactReport (first parameter).
    static constexpr int MESSAGE_CONTACT = 10000;

    // The application's world, which the game's queries go through; it steps with every frame
    // and loses every body when the world unloads (VisFrameHooks::Stage::WorldDeInit).
    static vPhysXModule& Instance();

    vPhysXModule();
    ~vPhysXModule();
    vPhysXModule(const vPhysXModule&) = delete;
    vPhysXModule& operator=(const vPhysXModule&) = delete;

    // A box that never moves: centre and half extents in world units, axes as scene objects hold
    // them. The id to remove it with; 0, with a warning, for a box without size or with a value
    // that is not finite. Ids are never reused, so a stale id cannot remove someone else's box.
    int AddStaticBox(const float center[3], const float halfExtents[3], const VisMatrix3x3& rotation = {},
                     void* pUserData = nullptr);
    // False for an id that is not (or no longer) in the world.
    bool RemoveStaticBox(int iBodyId);
    // A triangle mesh that never moves: vertices as x, y, z triples already placed in the world
    // (world units), triangles as index triples. It collides with the bodies whose collision
    // bitmask shares a bit with iCollisionBitmask. The id to remove it with (ids shared with the
    // static boxes, never reused); 0, with a warning, for no whole triangle, an index outside the
    // vertices or a value that is not finite.
    int AddStaticMesh(const std::vector<float>& vertices, const std::vector<int>& indices,
                      uint32_t iCollisionBitmask = 0xFFFFFFFFu, void* pUserData = nullptr);
    bool RemoveStaticMesh(int iBodyId);
    // Static bodies and actors alike; each actor's object stays, without an actor.
    void RemoveAllBodies();
    // Static bodies and actors.
    int GetBodyCount() const;

    // The closest hit on the segment from 'from' to 'to', skipping bodies whose user pointer is
    // pIgnore (the caller's own body; null skips nothing). False, with the hit left as it was,
    // when nothing is hit, the segment has no length or an end is not finite. A ray that starts
    // inside a box does not see that box.
    bool Raycast(const float from[3], const float to[3], VRayHit& hit, const void* pIgnore = nullptr) const;

    // Ray queries that hear of every body along the ray, nearest first, until their callback ends
    // them (VisPhysicsRaycastClosestResult_cl). A query whose ray has no length or an end that is
    // not finite hears of nothing; null is ignored. This one is answered before it returns.
    void PerformRaycast(VisPhysicsRaycastClosestResult_cl* pQuery);
    // Waits, with the others in the order enqueued, for HandleEnqueuedRaycasts, which the
    // application's world runs once a frame after its physics step; enqueued twice, it is
    // answered once. A query leaves the queue when it is destroyed.
    void EnqueueRaycast(VisPhysicsRaycastClosestResult_cl* pQuery);
    void CancelRaycast(VisPhysicsRaycastClosestResult_cl* pQuery);
    // Answers the queries waiting now; those their callbacks enqueue wait for the next call.
    void HandleEnqueuedRaycasts();

    // Contacts between these two children, or between any children of these two actors, are
    // neither solved nor reported while ignored. Forgotten when either actor goes.
    void SetShapePairIgnored(vPhysXActor* pActorA, int iShapeA, vPhysXActor* pActorB, int iShapeB,
                             bool bIgnore);
    // The wheel's ray passes through that child of pActor while ignored (the vehicle's own hull).
    // Forgotten when the wheel or the actor goes.
    void SetShapePairIgnored(vPhysXWheelShape* pWheel, vPhysXActor* pActor, int iShape, bool bIgnore);
    // Also the wheels of either actor roll through the other (a coupled trailer).
    void SetActorPairIgnored(vPhysXActor* pActorA, vPhysXActor* pActorB, bool bIgnore);
    bool IsActorPairIgnored(const vPhysXActor* pActorA, const vPhysXActor* pActorB) const;

    // The step: fixed steps of fStep seconds, at most iMaxSteps of them per frame (the time
    // beyond is dropped); 1/60 s and 10 until set. A step that is not finite and positive, or
    // fewer than one step, is ignored with a warning. The time a frame leaves over is stepped
    // with the next frame's, also when the step is set again in between.
    void SetFixedTimeStep(float fStep, int iMaxSteps);
    float GetFixedTimeStep() const;
    int GetMaxSteps() const;
    // Added to z where a physics entity's body is first made (World.xml).
    void SetInitialHeightOffset(float fOffset) { m_fInitialHeightOffset = fOffset; }
    float GetInitialHeightOffset() const { return m_fInitialHeightOffset; }

    // Advances the world by the frame's time in seconds, copies the dynamic bodies' poses to
    // their entities, then sends the step's new contacts.
    void Step(float fTimeDifference);

    // What a contact report's receiver touched, as its MessageFunction asks: a dynamic body, a
    // kinematic body (a character's capsule among them), the world's static geometry, or
    // CONTACT_NONE when pReceiver is neither collider or the other side's body is gone.
    static constexpr int CONTACT_NONE = 0;
    static constexpr int CONTACT_DYNAMIC = 1;
    static constexpr int CONTACT_KINEMATIC = 2;
    static constexpr int CONTACT_STATIC = 3;
    static int GetContactKind(const vPhysXContactReport& report, const vPhysXObject* pReceiver);

    // This library's own: what its objects, actors and joints live in.
    engine::detail::PhysicsScene& GetScene() const;

private:
    std::unique_ptr<engine::detail::PhysicsScene> m_pScene;
    std::unique_ptr<engine::detail::PhysicsRayQueries> m_pRayQueries;
    float m_fInitialHeightOffset = 0.0f;
};
