/*
 * Moves an upright capsule through the physics world by convex sweeps. Step turns the pending
 * displacement, the ground's motion and the fall into slides; Slide repeats Advance, and Advance
 * asks Sweep for the nearest surface the motion faces. Sweep gathers candidates from the
 * broadphase box and leaves the ignore rules to Meets. What a step lands on is kept by StandOn,
 * and the next step reads it for carrying, gravity and stepping up. Touches pile up while slides
 * are tried and are reported once the path is chosen.
 */
#include "engine/physics/PhysicsCharacter.h"

#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsDynamicsWorld.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/vPhysXObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Shorter moves than this (metres) are no move: Bullet's sweep needs a direction.
constexpr btScalar kNoMove = 1e-5f;
// A slide changes direction at most this often in one step; the rest of the move is dropped.
constexpr int kSlideTurns = 4;
constexpr btScalar kDegreesToRadians = btScalar(SIMD_PI / 180.0);
// Facing the move less than this (a grazing touch, or one it moves away from) does not stop it.
constexpr btScalar kFacing = 1e-4f;

const btVector3 kUp(0, 0, 1);

// The closest hit of a sweep, on the surfaces it faces as it moves.
class FacingHit : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    // The two points must differ, since their difference is normalized; Advance turns away shorter
    // moves before any sweep.
    FacingHit(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_direction((to - from).normalized())
    {
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool bNormalInWorldSpace) override
    {
        const btVector3 normal =
            bNormalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Moving along +x, a wall with normal (-1,0,0) gives -1 and counts, while the floor
        // underfoot gives 0 and is passed over. Returning the fraction unchanged keeps the search
        // open for hits as far as before.
        if (normal.dot(m_direction) > -kFacing)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, bNormalInWorldSpace);
    }

private:
    const btVector3 m_direction;
};

// Each object whose box the sweep's box overlaps, swept against child by child as the character
// meets them (an actor's hull by its own triangles).
class SweepOverObjects : public btBroadphaseAabbCallback
{
public:
    SweepOverObjects(const PhysicsCharacter& character, const btConvexShape& capsule, const btTransform& from,
                     const btTransform& to, FacingHit& hit)
        : m_character(character), m_capsule(capsule), m_from(from), m_to(to), m_hit(hit),
          m_iMask(int(character.Actor().GetObject()->GetCollisionBitmask()))
    {
    }

    bool process(const btBroadphaseProxy* pProxy) override
    {
        const auto* pObject = static_cast<const btCollisionObject*>(pProxy->m_clientObject);
        // The capsule would otherwise hit itself. The other two tests need a shared bit in both
        // the group and the mask of the object.
        if (pObject == &m_character.Actor().Body() || (pProxy->m_collisionFilterGroup & m_iMask) == 0 ||
            (pProxy->m_collisionFilterMask & m_iMask) == 0)
            return true;
        const PhysicsActor* pOther = m_character.Actor().GetScene().FindActor(*pObject);
        // An object that belongs to no actor has no children to filter, so its whole shape is
        // swept.
        if (!pOther) {
            Query(*pObject, *pObject->getCollisionShape(), pObject->getWorldTransform());
            return true;
        }
        if (!m_character.Meets(*pOther))
            return true;
        for (int i = 0; i < pOther->GetShapeCount(); ++i) {
            btTransform pose;
            const btCollisionShape& shape = pOther->SweptShape(i, pose);
            if (m_character.Meets(*pOther, i))
                Query(*pObject, shape, pose);
        }
        return true;
    }

private:
    void Query(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose)
    {
        // Bullet's query only reads the object, though it asks for it writable.
        btCollisionWorld::objectQuerySingle(&m_capsule, m_from, m_to, const_cast<btCollisionObject*>(&object),
                                            &shape, pose, m_hit, 0.0f);
    }

    const PhysicsCharacter& m_character;
    const btConvexShape& m_capsule;
    const btTransform m_from, m_to;
    FacingHit& m_hit;
    const int m_iMask;
};

} // namespace

// The default limit of 75 degrees gives a cosine of about 0.2588, less the small slack, so ground
// exactly at the limit still counts as walkable despite rounding. The value is worked out once, so
// a later change to the slope setting would not reach it.
PhysicsCharacter::PhysicsCharacter(PhysicsActor& actor, const btConvexShape& capsule,
                                   const Settings& settings)
    : m_actor(actor), m_capsule(capsule), m_settings(settings),
      m_fWalkableCos(std::cos(std::clamp(settings.fSlopeLimit, 0.0f, 90.0f) * kDegreesToRadians) - kFacing)
{
}

btVector3 PhysicsCharacter::Foot() const
{
    return m_actor.GetOwnerPose().getOrigin();
}

void PhysicsCharacter::Place(const btVector3& foot)
{
    m_actor.SetOwnerPose(btTransform(btMatrix3x3::getIdentity(), foot));
    // Clearing the ground as well keeps the next step from carrying the character by the motion of
    // what it stood on before.
    m_pending.setZero();
    m_walkVelocity.setZero();
    m_fFallSpeed = 0.0f;
    m_bOnGround = false;
    m_iGround = 0;
}

void PhysicsCharacter::Shift(const btVector3& foot)
{
    m_actor.SetOwnerPose(btTransform(btMatrix3x3::getIdentity(), foot));
}

bool PhysicsCharacter::Meets(const PhysicsActor& other) const
{
    if (m_actor.GetScene().Filter().IsActorPairIgnored(m_actor.GetId(), other.GetId()))
        return false;
    return !(m_bPassesCharacters && other.GetCharacter());
}

bool PhysicsCharacter::Meets(const PhysicsActor& other, int iChild) const
{
    if ((other.GetShapeFlags(iChild) & vPhysXActor::SHAPE_DISABLE_COLLISION) != 0)
        return false;
    // The 0 is the character's own capsule, its actor's first child.
    return !m_actor.GetScene().Filter().IsShapePairIgnored(m_actor.GetId(), 0, other.GetId(), iChild);
}

bool PhysicsCharacter::IsWalkable(const btVector3& normal) const
{
    return normal.dot(kUp) >= m_fWalkableCos;
}

PhysicsCharacter::Hit PhysicsCharacter::Sweep(const btVector3& from, const btVector3& to) const
{
    // Callers work with the foot, while the capsule is swept by its middle: radius 0.4 and half
    // height 0.5 lift both ends by 0.9.
    const btVector3 toCentre(0, 0, m_settings.fRadius + m_settings.fHalfHeight);
    FacingHit sweep(from + toCentre, to + toCentre);
    const btTransform start(btMatrix3x3::getIdentity(), from + toCentre);
    const btTransform end(btMatrix3x3::getIdentity(), to + toCentre);
    btVector3 min, max, toMin, toMax;
    m_capsule.getAabb(start, min, max);
    m_capsule.getAabb(end, toMin, toMax);
    // The capsule moves without turning, so the box around its start and end covers the whole
    // path.
    min.setMin(toMin);
    max.setMax(toMax);
    SweepOverObjects objects(*this, m_capsule, start, end, sweep);
    // The broadphase's walk over the box changes nothing in it.
    const_cast<btBroadphaseInterface*>(m_actor.GetScene().World().Collision().getBroadphase())
        ->aabbTest(min, max, objects);
    Hit hit;
    if (!sweep.hasHit())
        return hit;
    hit.bHit = true;
    hit.fFraction = sweep.m_closestHitFraction;
    hit.point = sweep.m_hitPointWorld;
    // A zero normal cannot be normalized; up stands in for it, which IsWalkable accepts as ground.
    hit.normal = sweep.m_hitNormalWorld.length2() > 0.0f ? sweep.m_hitNormalWorld.normalized() : kUp;
    hit.pObject = sweep.m_hitCollisionObject;
    return hit;
}

btVector3 PhysicsCharacter::Advance(const btVector3& from, const btVector3& motion, Hit& hit) const
{
    hit = Hit();
    const btScalar fLength = motion.length();
    if (fLength < kNoMove)
        return from;
    hit = Sweep(from, from + motion);
    if (!hit.bHit)
        return from + motion;
    // A 0.5 m move stopped at fraction 0.4 with a 0.001 skin travels 0.199 m. The clamp keeps a
    // hit nearer than the skin from moving the capsule backwards. The gap is taken along the
    // motion, so on a slanting approach the distance square to the surface is smaller.
    const btScalar fTravel = std::max(btScalar(0), hit.fFraction * fLength - m_settings.fSkinWidth);
    return from + motion * (fTravel / fLength);
}

// Takes out the part of the motion that runs into the surface. Where that would climb a steep
// face, it takes out only the level part towards the wall: (1,1,0) against normal (-0.98,0,0.2)
// would rise by about 0.2, and becomes (0,1,0) instead. A straight rise into a slanted ceiling
// comes out as zero, which ends the slide.
btVector3 PhysicsCharacter::AlongSurface(const btVector3& motion, const btVector3& normal) const
{
    const btVector3 along = motion - normal * motion.dot(normal);
    if (IsWalkable(normal) || along.z() <= 0.0f)
        return along;
    // Too steep to walk up: it slides along the wall, never up it.
    btVector3 level(normal.x(), normal.y(), 0);
    if (level.length2() < kNoMove * kNoMove)
        return btVector3(0, 0, 0);
    level.normalize();
    btVector3 beside = motion - level * motion.dot(level);
    beside.setZ(std::min(beside.z(), btScalar(0)));
    return beside;
}

btVector3 PhysicsCharacter::Slide(const btVector3& from, const btVector3& motion, bool bLand, Hit& stop)
{
    btVector3 position = from, rest = motion;
    for (int i = 0; i < kSlideTurns && rest.length2() > kNoMove * kNoMove; ++i) {
        Hit hit;
        position = Advance(position, rest, hit);
        if (!hit.bHit)
            break;
        Touch(hit);
        if (!bLand)
            stop = hit;
        if (bLand && IsWalkable(hit.normal)) {
            stop = hit;
            break;
        }
        // Only the share beyond the hit is turned: at fraction 0.4 of 0.5 m, 0.3 m goes on. The
        // skin held back by Advance is not added to it.
        rest = AlongSurface(rest * (1.0f - hit.fFraction), hit.normal);
    }
    return position;
}

// Expresses the foot in the ground's pose from the last step and puts it back through the present
// pose, so turning ground carries it round too. Ground moved 0.1 along x gives (0.1,0,0). Static
// geometry has no actor id here and carries nothing.
btVector3 PhysicsCharacter::Carry() const
{
    const PhysicsActor* pGround =
        m_bCarriedByGround && m_iGround > 0 ? m_actor.GetScene().FindActor(m_iGround) : nullptr;
    if (!pGround)
        return btVector3(0, 0, 0);
    const btVector3 foot = Foot();
    return pGround->GetOwnerPose() * (m_groundFrame.inverse() * foot) - foot;
}

void PhysicsCharacter::Touch(const Hit& hit)
{
    if (m_iTouches < int(m_touches.size()))
        m_touches[size_t(m_iTouches++)] = hit;
}

void PhysicsCharacter::ReportTouches()
{
    for (int i = 0; i < m_iTouches; ++i) {
        const Hit& hit = m_touches[size_t(i)];
        m_actor.GetScene().NoteCharacterTouch(m_actor.GetId(), *hit.pObject, hit.point, hit.normal);
    }
    m_iTouches = 0;
}

// Landing ends the fall. The ground's pose is taken anew each step, so Carry covers only the
// motion since then; for ground without an actor the id stays 0.
void PhysicsCharacter::StandOn(const Hit& ground)
{
    m_bOnGround = ground.bHit;
    m_iGround = 0;
    if (!m_bOnGround)
        return;
    m_fFallSpeed = 0.0f;
    if (const PhysicsActor* pGround = m_actor.GetScene().FindActor(*ground.pObject)) {
        m_iGround = pGround->GetId();
        m_groundFrame = pGround->GetOwnerPose();
    }
}

void PhysicsCharacter::Step(float fStep, int iStep, int iSteps)
{
    // Dividing by the steps still to come gives even parts: 0.3 over three steps is 0.3/3, 0.2/2,
    // then 0.1/1. iStep counts from zero and must stay below iSteps, or this divides by zero.
    const btVector3 move = m_pending / btScalar(iSteps - iStep);
    m_pending -= move;
    // The carry shifts the starting point directly, without a sweep.
    const btVector3 start = Foot() + Carry();
    const btVector3 across(move.x(), move.y(), 0);
    // The fall at the step's mean speed: exact under constant gravity.
    const btScalar fSpeedBefore = m_fFallSpeed;
    if (!m_bOnGround)
        m_fFallSpeed += btScalar(PhysicsWorld::GRAVITY * m_settings.fGravityFactor * fStep);
    // Falling from -2 to -2.2 m/s in a 0.02 s step gives -0.042 m. On the ground the fall speed is
    // zero, leaving only the asked vertical move.
    const btScalar fRise = move.z() + (fSpeedBefore + m_fFallSpeed) * 0.5f * fStep;
    // On the ground it follows the ground down as far as it would step up.
    const btScalar fDrop = std::max(btScalar(0), -fRise) + (m_bOnGround ? m_settings.fStepHeight : 0.0f);

    // Only what stops it on the ground makes it try the step.
    Hit met, ground;
    const btVector3 level = Slide(start, across, false, met);
    btVector3 end = level;
    bool bStepped = false;
    // Marks where the level slide's touches end, so that either path's touches can be dropped
    // later.
    const int iLevelTouches = m_iTouches;
    if (m_bOnGround && met.bHit) {
        Hit ceiling;
        const btVector3 raised = Advance(start, btVector3(0, 0, m_settings.fStepHeight), ceiling);
        const btVector3 over = Slide(raised, across, false, met);
        // It comes down by the height really gained: if a ceiling allowed 0.3 of a 0.5 step, it
        // sweeps down 0.3 plus the drop.
        end = Slide(over, btVector3(0, 0, -(raised.z() - start.z()) - fDrop), true, ground);
        // Its round foot can come to rest on an edge higher than a step, or slide up one on the
        // way across: what it stands on must be no higher than a step.
        bStepped =
            ground.bHit && ground.point.z() - start.z() <= m_settings.fStepHeight + m_settings.fSkinWidth;
        if (bStepped) { // the level slide was not taken: its touches go
            // With two level touches and three from the step, entries 2 to 4 move to 0 to 2 and
            // the count becomes 3.
            std::copy(m_touches.begin() + iLevelTouches, m_touches.begin() + m_iTouches, m_touches.begin());
            m_iTouches -= iLevelTouches;
        }
    }
    if (!bStepped) {
        m_iTouches = iLevelTouches;
        // The rejected step may have filled this in; Slide writes it only on landing, so old
        // ground would otherwise survive.
        ground = Hit();
        end = level;
        if (fRise > 0.0f)
            end = Slide(end, btVector3(0, 0, fRise), false, met);
        end = Slide(end, btVector3(0, 0, -fDrop), true, ground);
    }
    ReportTouches();
    StandOn(ground);
    // This is the speed asked for, not the one reached, so a character held up by a body still
    // pushes it.
    m_walkVelocity = move / btScalar(fStep);
    m_actor.SetOwnerPose(btTransform(btMatrix3x3::getIdentity(), end));
}

// The impulse is speed times the reduced mass: 80 kg walking at 2 m/s into 20 kg gives 2 * 80 * 20
// / 100 = 32, which adds 1.6 m/s to the body when pushed through its centre. intoBody must have
// unit length, as it both measures the speed and directs the impulse. The body's own velocity
// plays no part.
void PhysicsCharacter::Push(PhysicsActor& body, const btVector3& point, const btVector3& intoBody) const
{
    const btScalar fMass = m_actor.GetMass();
    const btScalar fBodyMass = body.GetMass();
    const btScalar fSpeed = m_walkVelocity.dot(intoBody);
    if (!body.IsDynamic() || fMass <= 0.0f || fBodyMass <= 0.0f || fSpeed <= 0.0f)
        return;
    btRigidBody& rigid = body.Body();
    // A sleeping body must be woken, or the impulse would not set it moving.
    rigid.activate(true);
    rigid.applyImpulse(intoBody * (fSpeed * fMass * fBodyMass / (fMass + fBodyMass)),
                       point - rigid.getCenterOfMassPosition());
}

} // namespace engine::detail
