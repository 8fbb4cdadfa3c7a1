// Everything in the application's physics world and what ties it together: the Bullet world,
// the static bodies, the live actors by id (ids never reused, so a report or joint that names a
// gone actor finds nothing), the contact rules, the joints and the contact reports. One step runs
// the fixed steps (the characters' capsules moving after the bodies the game drives), hands the
// bodies' poses to their owners, then sends the new contacts.
#pragma once

#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsContactFilter.h"
#include "engine/physics/PhysicsContactReports.h"
#include "engine/physics/PhysicsWorld.h"

#include <map>
#include <memory>

class btCollisionObject;

namespace engine::detail {

class PhysicsActor;
class PhysicsJoints;

class PhysicsScene
{
public:
    PhysicsScene();
    // Takes every actor from its object first, so no object keeps an actor of a gone world.
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    PhysicsWorld& World() { return m_world; }
    const PhysicsWorld& World() const { return m_world; }
    PhysicsBodies& Statics() { return m_statics; }
    const PhysicsBodies& Statics() const { return m_statics; }
    PhysicsContactFilter& Filter() { return m_filter; }
    const PhysicsContactFilter& Filter() const { return m_filter; }
    const std::shared_ptr<PhysicsJoints>& Joints() const { return m_pJoints; }

    // The actor's id, above 0 (static bodies' ids are below 0 in the same place).
    int Register(PhysicsActor& actor);
    // Forgets its joints, its ignored pairs and the actor.
    void Unregister(const PhysicsActor& actor);
    PhysicsActor* FindActor(int iId) const;
    PhysicsActor* FindActor(const btCollisionObject& object) const;
    int GetActorCount() const { return int(m_actors.size()); }
    // Each object loses its actor; the objects stay usable without one.
    void ReleaseAllActors();

    // Runs the frame's fixed steps; with at least one step, the owners follow their bodies and
    // the contacts that started are sent.
    int Step(float fSeconds);

    // A character's capsule (actor id) touched this in its sweeps: reported as a contact would be,
    // point and normal (towards the character) in metres.
    void NoteCharacterTouch(int iCharacter, const btCollisionObject& other, const btVector3& point,
                            const btVector3& normal);

private:
    void BeforeStep(int iStep, int iSteps);
    void EndFrame();

    PhysicsWorld m_world;
    PhysicsBodies m_statics;
    PhysicsContactFilter m_filter;
    PhysicsContactReports m_reports;
    std::shared_ptr<PhysicsJoints> m_pJoints;
    std::map<int, PhysicsActor*> m_actors;
    int m_iNextActorId = 1;
};

} // namespace engine::detail
