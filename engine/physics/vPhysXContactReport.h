// What the physics world tells an entity whose body touched another: the message
// vPhysXModule::MESSAGE_CONTACT, sent through MessageFunction after the step with a pointer to
// this record as the first parameter (valid during the call only).
#pragma once

class vPhysXObject;

struct vPhysXCollider
{
    vPhysXObject* m_pObject = nullptr; // null for the world's static geometry
    void* m_pController = nullptr;     // a character's capsule controller; null for a plain body
};

struct vPhysXContactReport
{
    vPhysXCollider m_Colliders[2];
    float m_vPoint[3] = {0, 0, 0};
    float m_vNormal[3] = {0, 0, 0}; // from collider 1 towards collider 0
    float m_fForce = 0.0f;          // kg cm/s^2
};
