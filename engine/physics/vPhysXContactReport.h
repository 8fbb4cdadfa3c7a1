// What the physics world tells an entity whose body touched another: the message
// vPhysXModule::MESSAGE_CONTACT, sent through MessageFunction after the step with a pointer to
// this record as the first parameter (valid during the call only).
#pragma once

class vPhysXObject;

struct vPhysXCollider
{
    vPhysXObject* m_pObject = nullptr; // null for the world's static geometry
    // A static body's user data as it was added (a scene's static mesh instance); null otherwise.
    void* m_pUserData = nullptr;
    // A character's capsule controller (its vPhysXObject, InitCapsuleController); null for a plain body.
    void* m_pController = nullptr;
};

struct vPhysXContactReport
{
    // What the receiving entity asks for, written in its handler (each receiver starts at none).
    static constexpr int ANSWER_NONE = 0;
    // A character's capsule pushes the other body, when that is dynamic, as a collision of the
    // character's mass (vPhysXActor::SetMass) at its speed into the body would.
    static constexpr int ANSWER_PUSH = 2;

    vPhysXCollider m_Colliders[2];
    float m_vPoint[3] = {0, 0, 0};
    float m_vNormal[3] = {0, 0, 0}; // from collider 1 towards collider 0
    float m_fForce = 0.0f;          // kg cm/s^2; 0 for a character's touch
    int m_iAnswer = ANSWER_NONE;
};
