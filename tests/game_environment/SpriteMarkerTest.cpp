// Sprite markers: made flat and listed, turned to the camera and moved with what they follow,
// expired on time, gone with their followed object, and owned ones freed at removal.
#include "game/environment/SpriteMarker.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/app/GameApp.h"
#include "game/environment/SpriteMarkerManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first value becomes the entity's scaling along y and the second the one along z. Along x a
// marker is scaled to 0, which makes it flat.
const float SCALE[2] = {2.0f, 3.0f};
const float ORIGIN[3] = {0, 0, 0};

// The marker manager, the main camera and g_pGameApp are all shared between tests, so SetUp gives
// them a known state and TearDown clears what was changed.
class SpriteMarkers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spApp = new GameApp();
        g_pGameApp = m_spApp.GetPtr();
        // With this setting off the manager neither moves nor turns markers, so the tests need it
        // on unless they check just that.
        g_pGameApp->m_Settings.SelectionInfo = true;
        Camera().SetCameraPosition(0, 0, 0);
        Camera().SetCameraRotation(VisMatrix3x3::Identity());
    }
    void TearDown() override
    {
        // The markers go first, while the objects they follow and the app whose settings the
        // manager reads are still there.
        Markers().RemoveAllMarkers();
        for (VisBaseEntity_cl* pEntity : m_entities)
            VisEntityManager::Instance().RemoveEntity(pEntity);
        // The global is cleared before the app is let go, so it does not point to a freed object
        // in between.
        g_pGameApp = nullptr;
        m_spApp = nullptr;
        Camera().SetCameraRotation(VisMatrix3x3::Identity());
    }

    static SpriteMarkerManager& Markers() { return SpriteMarkerManager::Instance(); }
    static VisRenderContext_cl& Camera() { return VisRenderContext_cl::GetMainRenderContext(); }

    // An owned marker, as the manager makes it.
    SpriteMarker* Make(const float position[3] = ORIGIN, const float offset[3] = nullptr)
    {
        // The record made here passes to the manager, which frees it when the marker is removed. A
        // test must not delete it, nor read through the pointer after the marker has gone.
        return Markers().CreateMarker("Models\\Marker.model", offset, new SpriteMarker(), SCALE, position,
                                      false);
    }
    VisBaseEntity_cl* MakeObject(float x, float y, float z)
    {
        const float pos[3] = {x, y, z};
        VisBaseEntity_cl* pEntity = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", pos);
        m_entities.push_back(pEntity);
        return pEntity;
    }
    // Compares addresses and does not look into the marker, so it may be asked about one that has
    // already been freed.
    static bool IsListed(const SpriteMarker* pMarker)
    {
        for (const SpriteMarker* p : Markers().GetMarkers())
            if (p == pMarker)
                return true;
        return false;
    }
    // A passing entity turns the yaw into a matrix, so the camera is turned by the same angle
    // rules as the entities it is compared with.
    static void Turn(float fYaw)
    {
        VisBaseEntity_cl probe;
        probe.SetOrientation(fYaw, 0, 0);
        Camera().SetCameraRotation(probe.GetRotationMatrix());
    }
    // The marker has to look straight against the camera: its direction must be the negative of
    // column 0 of the camera's rotation.
    static void ExpectFacesCamera(const VisBaseEntity_cl* pEntity)
    {
        float camera[3], marker[3];
        Camera().GetCameraRotation().GetColumn(0, camera);
        pEntity->GetDirection(marker);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(marker[i], -camera[i], 1e-5f);
    }

    VSmartPtr<GameApp> m_spApp;
    std::vector<VisBaseEntity_cl*> m_entities;
};

TEST_F(SpriteMarkers, AMarkerAskedForTheForegroundIsDrawnOverTheScene)
{
    for (bool bForeground : {false, true}) {
        SpriteMarker* pMarker = Markers().CreateMarker("Models\\Marker.model", nullptr, new SpriteMarker(),
                                                       SCALE, ORIGIN, bForeground);
        ASSERT_NE(pMarker, nullptr);
        EXPECT_EQ(pMarker->m_pEntity->IsAlwaysInForeGround(), bForeground);
    }
}

TEST_F(SpriteMarkers, AMarkerIsAFlatListedEntityThatLivesForeverUntilToldOtherwise)
{
    const float pos[3] = {10, 20, 30};
    const float offset[3] = {0, 0, 150};
    SpriteMarker* pMarker = Make(pos, offset);
    ASSERT_NE(pMarker, nullptr);
    ASSERT_NE(pMarker->m_pEntity.Get(), nullptr);
    EXPECT_TRUE(VisEntityManager::Instance().Contains(pMarker->m_pEntity.Get()));
    EXPECT_FLOAT_EQ(pMarker->m_pEntity->GetScaling()[0], 0.0f);
    EXPECT_FLOAT_EQ(pMarker->m_pEntity->GetScaling()[1], 2.0f);
    EXPECT_FLOAT_EQ(pMarker->m_pEntity->GetScaling()[2], 3.0f);
    EXPECT_EQ(pMarker->m_pEntity->GetVisibleBitmask(), 1u);
    // The offset is stored but not added to the starting position, which stays at 30 and not 180.
    // It comes in once the marker follows something.
    EXPECT_FLOAT_EQ(pMarker->m_pEntity->GetPosition()[2], 30.0f);
    EXPECT_FLOAT_EQ(pMarker->m_vOffset[2], 150.0f);
    EXPECT_EQ(pMarker->m_fLifetime, SpriteMarker::ENDLESS);
    EXPECT_EQ(pMarker->m_fVisibleDistance, SpriteMarker::ALWAYS);
    EXPECT_FALSE(pMarker->m_pFollowObject.IsSet());
    EXPECT_TRUE(pMarker->m_bOwned);
    // Creation alone puts the marker into the manager's list; there is no separate call for it.
    EXPECT_TRUE(IsListed(pMarker));
}

TEST_F(SpriteMarkers, BadArgumentsMakeNoMarker)
{
    const int before = VisEntityManager::Instance().GetEntityCount();
    EXPECT_EQ(Markers().CreateMarker("m.model", nullptr, nullptr, SCALE, ORIGIN, false), nullptr);
    // Lives on the stack and is never listed, as the missing position makes the call fail first.
    SpriteMarker record;
    EXPECT_EQ(Markers().CreateMarker("m.model", nullptr, &record, SCALE, nullptr, false), nullptr);
    // A refused marker must not leave an entity behind in the scene.
    EXPECT_EQ(VisEntityManager::Instance().GetEntityCount(), before);
    EXPECT_TRUE(Markers().GetMarkers().empty());
}

TEST_F(SpriteMarkers, AMarkerFollowsItsObjectAndFacesTheCamera)
{
    const float offset[3] = {0, 0, 50};
    SpriteMarker* pMarker = Make(ORIGIN, offset);
    VisBaseEntity_cl* pBus = MakeObject(100, 200, 300);
    pMarker->m_pFollowObject = pBus;
    // The yaw also shifts the bus, so each round has both a new place and a new angle and a marker
    // left as it was would be noticed.
    for (float yaw : {0.0f, 90.0f, 215.0f}) {
        pBus->SetPosition(100 + yaw, 200, 300);
        Turn(yaw);
        Markers().Update(0.1f);
        EXPECT_FLOAT_EQ(pMarker->m_pEntity->GetPosition()[0], 100 + yaw);
        EXPECT_FLOAT_EQ(pMarker->m_pEntity->GetPosition()[1], 200.0f);
        // The bus's 300 plus the offset of 50.
        EXPECT_FLOAT_EQ(pMarker->m_pEntity->GetPosition()[2], 350.0f);
        ExpectFacesCamera(pMarker->m_pEntity.Get());
    }
}

TEST_F(SpriteMarkers, ATimedMarkerGoesInTheFrameItsTimeRunsOutAndAnEndlessOneStays)
{
    SpriteMarker* pTimed = Make();
    SpriteMarker* pSecond = Make();
    SpriteMarker* pEndless = Make();
    pTimed->m_fLifetime = 5.0f;
    pSecond->m_fLifetime = 5.0f;
    // Taken now, because the record it is read from is freed when the marker expires. Later it
    // serves just for a lookup by address.
    VisBaseEntity_cl* pTimedEntity = pTimed->m_pEntity.Get();
    for (int frame = 1; frame <= 4; ++frame) {
        Markers().Update(1.0f);
        ASSERT_TRUE(IsListed(pTimed)) << "frame " << frame;
    }
    // The fifth second uses up the lifetime of 5, so the markers go in the update that reaches
    // zero and not in the one after it.
    Markers().Update(1.0f);
    // Both expire in the same frame; removing the first does not skip the second.
    ASSERT_EQ(Markers().GetMarkers().size(), 1u);
    EXPECT_EQ(Markers().GetMarkers().front(), pEndless);
    EXPECT_FALSE(VisEntityManager::Instance().Contains(pTimedEntity));
    for (int frame = 0; frame < 100; ++frame)
        Markers().Update(1.0f);
    EXPECT_TRUE(IsListed(pEndless));
}

TEST_F(SpriteMarkers, AMarkerIsOnlyTurnedWhileTheCameraIsWithinItsVisibleDistance)
{
    struct Case
    {
        float cameraX;
        bool turned;
    };
    SpriteMarker* pMarker = Make();
    pMarker->m_fVisibleDistance = 3000.0f;
    float yaw = 0.0f;
    // The limit of 3000 belongs to the visible range, so the marker is still turned at exactly
    // that distance and first left alone beyond it.
    for (const Case& c : {Case{2000.0f, true}, Case{3000.0f, true}, Case{4000.0f, false}}) {
        const VisMatrix3x3 before = pMarker->m_pEntity->GetRotationMatrix();
        Camera().SetCameraPosition(c.cameraX, 0, 0);
        // The angle grows from 40 to 80 to 120. The camera is thus turned anew in the last case
        // too, and a marker that still followed it would show a changed matrix.
        Turn(yaw += 40.0f);
        Markers().Update(0.1f);
        if (c.turned)
            ExpectFacesCamera(pMarker->m_pEntity.Get());
        else
            EXPECT_TRUE(pMarker->m_pEntity->GetRotationMatrix().IsNear(before, 0.0f)) << c.cameraX;
    }
}

TEST_F(SpriteMarkers, WithSelectionInfoOffNothingMovesButExpiredMarkersStillGo)
{
    g_pGameApp->m_Settings.SelectionInfo = false;
    SpriteMarker* pStill = Make();
    SpriteMarker* pTimed = Make();
    pTimed->m_fLifetime = 0.5f;
    VisBaseEntity_cl* pBus = MakeObject(500, 0, 0);
    pStill->m_pFollowObject = pBus;
    Turn(90.0f);
    Markers().Update(1.0f);
    // Expiry is handled apart from movement: one update of 1 second outlasts the lifetime of 0.5
    // even with the setting off.
    EXPECT_FALSE(IsListed(pTimed));
    // Its object stands at 500, but the marker keeps the place it was made at.
    EXPECT_FLOAT_EQ(pStill->m_pEntity->GetPosition()[0], 0.0f);
    EXPECT_TRUE(pStill->m_pEntity->GetRotationMatrix().IsNear(VisMatrix3x3::Identity()));
}

TEST_F(SpriteMarkers, AMarkerGoesWithTheObjectItFollows)
{
    SpriteMarker* pMarker = Make();
    VisBaseEntity_cl* pBus = MakeObject(500, 0, 0);
    pMarker->m_pFollowObject = pBus;
    // Read before the update, which frees the marker's record.
    VisBaseEntity_cl* pMarkerEntity = pMarker->m_pEntity.Get();
    VisEntityManager::Instance().RemoveEntity(pBus);
    // The bus was removed by the test itself, so TearDown must not do it again.
    m_entities.clear();
    Markers().Update(0.1f);
    EXPECT_TRUE(Markers().GetMarkers().empty());
    EXPECT_FALSE(VisEntityManager::Instance().Contains(pMarkerEntity));
}

// The next object is often made in the memory the followed one left.
TEST_F(SpriteMarkers, AMarkerDoesNotFollowAnObjectMadeAfterItsOwnWent)
{
    SpriteMarker* pMarker = Make();
    VisBaseEntity_cl* pBus = MakeObject(500, 0, 0);
    pMarker->m_pFollowObject = pBus;
    VisEntityManager::Instance().RemoveEntity(pBus);
    m_entities.clear();
    // If this entity gets the old address, a bare pointer would take it for the followed one. The
    // marker must know that its own object went, and go as well.
    MakeObject(900, 0, 0);
    Markers().Update(0.1f);
    EXPECT_TRUE(Markers().GetMarkers().empty());
}

TEST_F(SpriteMarkers, AMarkerWhoseEntityWasRemovedElsewhereIsDroppedSafely)
{
    SpriteMarker* pMarker = Make();
    // The manager is not told of this removal. The record stays listed until the next update finds
    // its entity gone.
    VisEntityManager::Instance().RemoveEntity(pMarker->m_pEntity.Get());
    Markers().Update(0.1f);
    EXPECT_TRUE(Markers().GetMarkers().empty());
}

TEST_F(SpriteMarkers, RemovingAllFreesOwnedMarkersAndHandsTheOthersBack)
{
    SpriteMarker* pOwned = Make();
    SpriteMarker busStop;
    ASSERT_NE(Markers().CreateMarker("Models\\Stop.model", nullptr, &busStop, SCALE, ORIGIN, true), nullptr);
    // The record is on the stack, so deleting it would be an error. The flag has to be cleared
    // before RemoveAllMarkers runs, because that is where owned records are freed.
    busStop.m_bOwned = false;
    // With the marker handed back, its entity is no longer the manager's to remove, so the fixture
    // takes over that duty.
    m_entities.push_back(busStop.m_pEntity.Get());
    VisBaseEntity_cl* pOwnedEntity = pOwned->m_pEntity.Get();
    Markers().RemoveAllMarkers();
    EXPECT_TRUE(Markers().GetMarkers().empty());
    EXPECT_FALSE(VisEntityManager::Instance().Contains(pOwnedEntity));
    // Handing back takes the marker off the list but leaves its entity in the scene.
    EXPECT_TRUE(VisEntityManager::Instance().Contains(busStop.m_pEntity.Get()));
    EXPECT_TRUE(busStop.m_bForeground);
}

TEST_F(SpriteMarkers, TheWorldUnloadRemovesEveryMarker)
{
    Make();
    Make();
    // The event is built by hand and given straight to the manager, so its answer to a world
    // unload is tested without loading a world.
    IVisCallbackDataObject_cl unload(&VisEngineEvents::OnWorldDeInit);
    Markers().OnHandleCallback(&unload);
    EXPECT_TRUE(Markers().GetMarkers().empty());
}

} // namespace
