// A ray that looks for the entity in front of an agent or of the player: it passes by what has
// no entity, stops looking at the city's fixed geometry (nothing behind a wall is in the way) and
// keeps the first entity it meets, with what kind of thing it is.
#pragma once

#include "engine/physics/VisPhysicsRaycastClosestResult_cl.h"

class VisBaseEntity_cl;
class vPhysXModule;

class AIRaycaster : public VisPhysicsRaycastClosestResult_cl
{
public:
    // What the entity hit is; trailers, streetcars and cable cars are told by their vehicle's
    // type tag.
    enum HitKind : int
    {
        HIT_NOTHING = 0,
        HIT_ROAD_VEHICLE = 1,
        HIT_TRAILER = 2,
        HIT_STREETCAR = 3,
        HIT_CABLE_CAR = 4,
        HIT_CHARACTER = 5,
        HIT_OTHER = 6,
    };

    explicit AIRaycaster(vPhysXModule& module);
    AIRaycaster();

    void Reset() override;
    bool OnHit(const VisPhysicsRaycastHit& hit) override;

    // At once, through the module.
    void Cast(const float start[3], const float end[3]);
    // Through the module's queue, which is then answered at once: the obstacle rays use it.
    void CastNow(const float start[3], const float end[3]);

    static int GetHitKind(const VisBaseEntity_cl& entity);

    vPhysXModule& m_Module;
    // The answer of the last cast, read right after it: the entity may go in a later frame.
    VisBaseEntity_cl* m_pHitEntity = nullptr;
    int m_iHitKind = HIT_NOTHING;
    bool m_bStop = false; // the ray met static geometry
    float m_vHitPoint[4] = {0, 0, 0, 1};
    float m_vHitNormal[4] = {0, 0, 0, 1};

private:
    void Aim(const float start[3], const float end[3]);
};
