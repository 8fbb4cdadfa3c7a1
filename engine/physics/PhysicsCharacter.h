// A character's capsule controller. Its capsule is a kinematic actor that pushes nothing by itself
// (contacts with it are reported, not solved); the controller moves it once per fixed step by
// sweeping it through the world: up by the step height, across by the game's displacement,
// sliding along what it meets, then down onto walkable ground, or, when that lands nowhere
// walkable, across and down without the step. Ground it stands on carries it along. All in metres.
#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <array>

class btCollisionObject;
class btConvexShape;

namespace engine::detail {

class PhysicsActor;

class PhysicsCharacter
{
public:
    struct Settings
    {
        float fHalfHeight = 0.0f;     // from the capsule's middle to each end sphere's centre
        float fRadius = 0.0f;         // of the capsule
        float fGravityFactor = -1.0f; // the world's gravity times this, along +z
        float fStepHeight = 0.5f;     // the highest ledge it walks up
        float fSlopeLimit = 75.0f;    // degrees from level: the steepest ground it stands on
        float fSkinWidth = 0.001f;    // the gap it keeps to what it touches
    };

    // The actor's child 0 is the capsule; the actor's owner frame is the capsule's foot.
    PhysicsCharacter(PhysicsActor& actor, const btConvexShape& capsule, const Settings& settings);
    PhysicsCharacter(const PhysicsCharacter&) = delete;
    PhysicsCharacter& operator=(const PhysicsCharacter&) = delete;

    // Added to what the coming fixed steps move it by, in even parts over the next frame's steps.
    void AddDisplacement(const btVector3& displacement) { m_pending += displacement; }
    // Placed there at once: no fall speed, no ground, no displacement left over.
    void Place(const btVector3& foot);
    // Put there as what carries it would: its fall, its ground and its displacement still to come
    // stay.
    void Shift(const btVector3& foot);
    btVector3 Foot() const;

    void SetStepHeight(float fMetres) { m_settings.fStepHeight = fMetres; }
    float GetStepHeight() const { return m_settings.fStepHeight; }
    // Other characters' capsules stop it unless it passes through them.
    void SetPassesCharacters(bool bPasses) { m_bPassesCharacters = bPasses; }
    bool PassesCharacters() const { return m_bPassesCharacters; }
    void SetCarriedByGround(bool bCarried) { m_bCarriedByGround = bCarried; }
    bool IsOnGround() const { return m_bOnGround; }

    // Part iStep of the frame's iSteps fixed steps of fStep seconds.
    void Step(float fStep, int iStep, int iSteps);

    // A dynamic body it touched, pushed as an inelastic collision of its mass at the speed it was
    // asked to walk at in its last step would.
    void Push(PhysicsActor& body, const btVector3& point, const btVector3& intoBody) const;

    // Whether its sweeps meet this actor at all, and this child of it.
    bool Meets(const PhysicsActor& other) const;
    bool Meets(const PhysicsActor& other, int iChild) const;
    const PhysicsActor& Actor() const { return m_actor; }

private:
    struct Hit
    {
        bool bHit = false;
        btScalar fFraction = 1.0f;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 1};
        const btCollisionObject* pObject = nullptr;
    };

    Hit Sweep(const btVector3& from, const btVector3& to) const;
    // As far along the motion as it goes, the skin short of what stops it.
    btVector3 Advance(const btVector3& from, const btVector3& motion, Hit& hit) const;
    // Along the motion, sliding along what it meets. With bLand it stops on walkable ground, which
    // is then the stop; else the stop is the last thing it met (left as it was when none).
    btVector3 Slide(const btVector3& from, const btVector3& motion, bool bLand, Hit& stop);
    btVector3 AlongSurface(const btVector3& motion, const btVector3& normal) const;
    bool IsWalkable(const btVector3& normal) const;
    btVector3 Carry() const;
    // Noted during a step and reported at its end, so a step it does not take touches nothing.
    void Touch(const Hit& hit);
    void ReportTouches();
    void StandOn(const Hit& ground);

    PhysicsActor& m_actor;
    const btConvexShape& m_capsule;
    Settings m_settings;
    const btScalar m_fWalkableCos; // of the slope limit: ground whose normal is at least this far up
    btVector3 m_pending{0, 0, 0};
    btVector3 m_walkVelocity{0, 0, 0}; // m/s, as asked for in its last step
    btScalar m_fFallSpeed = 0.0f;      // along z, negative falling
    bool m_bOnGround = false;
    bool m_bPassesCharacters = false;
    bool m_bCarriedByGround = true;
    // A step's touches: a slide meets at most four things, and a step keeps those of three slides.
    std::array<Hit, 16> m_touches;
    int m_iTouches = 0;
    int m_iGround = 0;                                      // the ground's user index; 0 none
    btTransform m_groundFrame = btTransform::getIdentity(); // the ground actor's pose when stood on
};

} // namespace engine::detail
