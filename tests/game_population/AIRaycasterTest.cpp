// The agents' and the player's ray in a Bullet world: the first entity along it with the kind of
// thing it is, bodies of no entity passed by, and nothing found behind the city's fixed geometry.
#include "engine_physics/PhysicsTestWorld.h"
#include "game_vehicles/VehicleBaseTestSupport.h"

#include "game/population/AIRaycaster.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/KeyControlledCharacter.h"

#include <memory>
#include <utility>

namespace {

// Boxes 100 across standing in the ray's way, which runs along x at z = 100 from the origin.
class AIRaycasterTest : public PhysicsTestWorld
{
protected:
    vPhysXObject& PlaceBox(VisBaseEntity_cl* pOwner, float x)
    {
        const float half[3] = {50, 50, 50}, centre[3] = {0, 0, 0};
        if (pOwner)
            pOwner->SetPosition(x, 0, 100);
        m_objects.push_back(std::make_unique<vPhysXObject>(pOwner, &m_world));
        const float unowned[3] = {x, 0, 100};
        EXPECT_TRUE(m_objects.back()->CreateDynamicBox(pOwner ? centre : unowned, half, 100.0f, -1.0f));
        return *m_objects.back();
    }
    void PlaceWall(float x)
    {
        const float centre[3] = {x, 0, 100}, half[3] = {50, 500, 500};
        m_world.AddStaticBox(centre, half, VisMatrix3x3(), &m_wall);
    }
    // Both casts give the same answer; the immediate one is the one left in the ray.
    void CastBoth(float fLength)
    {
        const float start[3] = {0, 0, 100}, end[3] = {fLength, 0, 100};
        m_ray.CastNow(start, end);
        const VisBaseEntity_cl* pQueued = m_ray.m_pHitEntity;
        const int iQueuedKind = m_ray.m_iHitKind;
        m_ray.Cast(start, end);
        EXPECT_EQ(m_ray.m_pHitEntity, pQueued);
        EXPECT_EQ(m_ray.m_iHitKind, iQueuedKind);
    }

    // Owners outlive the bodies, as the fixture's own do.
    template <class Entity, class... Args> Entity& Own(Args&&... args)
    {
        m_owners.push_back(std::make_unique<Entity>(std::forward<Args>(args)...));
        return static_cast<Entity&>(*m_owners.back());
    }

    int m_wall = 0;
    AIRaycaster m_ray{m_world};
};

TEST_F(AIRaycasterTest, TheFirstEntityIsKeptWithItsKind)
{
    const struct
    {
        const char* what;
        VisBaseEntity_cl* entity;
        int kind;
    } cases[] = {{"a road vehicle", &Own<TestVehicle>(VehicleBase::TAG_CAR), AIRaycaster::HIT_ROAD_VEHICLE},
                 {"a trailer", &Own<TestVehicle>(VehicleBase::TAG_TRAILER), AIRaycaster::HIT_TRAILER},
                 {"a streetcar", &Own<TestVehicle>(VehicleBase::TAG_STREETCAR), AIRaycaster::HIT_STREETCAR},
                 {"a cable car", &Own<TestVehicle>(VehicleBase::TAG_CABLECAR), AIRaycaster::HIT_CABLE_CAR},
                 {"a pedestrian", &Own<AnimatedCharacter_cl>(), AIRaycaster::HIT_CHARACTER},
                 {"the player", &Own<KeyControlledCharacter>(), AIRaycaster::HIT_CHARACTER},
                 {"a lamp post", &Own<VisBaseEntity_cl>(), AIRaycaster::HIT_OTHER}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceBox(c.entity, 1000);
        PlaceBox(&MakeOwner(2000, 0, 100), 2000);
        CastBoth(3000);
        EXPECT_EQ(m_ray.m_pHitEntity, c.entity);
        EXPECT_EQ(m_ray.m_iHitKind, c.kind);
        EXPECT_TRUE(m_ray.m_bHit);
        EXPECT_FALSE(m_ray.m_bStop);
        EXPECT_NEAR(m_ray.m_vHitPoint[0], 950.0f, kRestTolerance);
        EXPECT_NEAR(m_ray.m_vHitPoint[2], 100.0f, kRestTolerance);
        EXPECT_NEAR(m_ray.m_vHitNormal[0], -1.0f, 1e-2f);
        EXPECT_FLOAT_EQ(m_ray.m_vHitPoint[3], 1.0f);
        m_objects.clear();
    }
}

TEST_F(AIRaycasterTest, ABodyOfNoEntityIsPassedBy)
{
    VisBaseEntity_cl& kerbside = MakeOwner(1000, 0, 100);
    PlaceBox(nullptr, 500);
    PlaceBox(&kerbside, 1000);
    CastBoth(3000);
    EXPECT_EQ(m_ray.m_pHitEntity, &kerbside);
    EXPECT_NEAR(m_ray.m_vHitPoint[0], 950.0f, kRestTolerance);
}

// Static geometry (hit type 4) ends the search: what stands behind a wall is not in the way.
TEST_F(AIRaycasterTest, NothingBehindAWallIsFound)
{
    const struct
    {
        const char* what;
        float wallX;
        bool found;
    } cases[] = {{"a wall before it", 500, false}, {"a wall behind it", 1500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_world.RemoveAllBodies();
        VisBaseEntity_cl& car = MakeOwner(1000, 0, 100);
        PlaceBox(&car, 1000);
        PlaceWall(c.wallX);
        CastBoth(3000);
        EXPECT_EQ(m_ray.m_pHitEntity, c.found ? &car : nullptr);
        EXPECT_EQ(m_ray.m_iHitKind, c.found ? AIRaycaster::HIT_OTHER : AIRaycaster::HIT_NOTHING);
        EXPECT_EQ(m_ray.m_bStop, !c.found);
        EXPECT_EQ(m_ray.m_bHit, c.found);
        m_objects.clear();
    }
}

TEST_F(AIRaycasterTest, EachCastForgetsTheLastOne)
{
    PlaceBox(&MakeOwner(1000, 0, 100), 1000);
    CastBoth(3000);
    ASSERT_TRUE(m_ray.m_bHit);
    PlaceWall(500);
    CastBoth(3000);
    ASSERT_TRUE(m_ray.m_bStop);
    CastBoth(400);
    EXPECT_EQ(m_ray.m_pHitEntity, nullptr);
    EXPECT_EQ(m_ray.m_iHitKind, AIRaycaster::HIT_NOTHING);
    EXPECT_FALSE(m_ray.m_bStop);
    EXPECT_FALSE(m_ray.m_bHit);
    EXPECT_EQ(m_ray.m_vHitPoint[0], 0.0f);
}

} // namespace
