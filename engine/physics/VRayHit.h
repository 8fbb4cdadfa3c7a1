// What a closest-hit ray of the physics module found: where along the ray, the point and the
// surface normal in world units, and the user pointer of the body it hit (for a scene body,
// the object that owns it; for an actor, its owner entity), so that callers can tell their own
// bodies from obstacles.
#pragma once

struct VRayHit
{
    float m_vPoint[3] = {0, 0, 0};
    float m_vNormal[3] = {0, 0, 0};
    float m_fFraction = 1.0f; // 0 at the ray's start, 1 at its end
    void* m_pUserData = nullptr;
};
