// One hit of a ray query, as the query's callback is handed it: where along the ray and on what,
// and what kind of body it is, so that an obstacle ray can tell the city's fixed geometry (which
// hides whatever lies behind it) from the entities it is looking for.
#pragma once

#include "engine/physics/VRayHit.h"

class VisBaseEntity_cl;

struct VisPhysicsRaycastHit : VRayHit
{
    // The numbers the game's queries compare with.
    enum HitType : int
    {
        HIT_TYPE_ACTOR = 1,           // a body of an actor, moved by the solver or by the game
        HIT_TYPE_STATIC_GEOMETRY = 4, // a static box or triangle mesh: the city itself
    };

    int m_iHitType = HIT_TYPE_STATIC_GEOMETRY;
    // The actor's owner entity; null for static geometry and for an actor without one.
    VisBaseEntity_cl* m_pEntity = nullptr;
};
