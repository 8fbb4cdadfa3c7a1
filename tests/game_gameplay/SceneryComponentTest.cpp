// The scenery components at work: rain boxes that keep the rain off and are freed once whatever
// goes first, far clips that change the view in their box or near their point, vegetation whose
// wind grows with the storm, and the weather giving rain boxes and vegetation to what it finds.
#include "game/environment/RainExclusion.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/FarClipComponent.h"
#include "game/gameplay/RainBoxComponent.h"

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/effects/TriggerBoxEntity_cl.h"
#include "engine/effects/VFogSettings.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

const float BOX_MIN[3] = {-300, -150, 0};
const float BOX_MAX[3] = {300, 150, 400};

WeatherManager& Weather()
{
    return WeatherManager::Instance();
}

class SceneryTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Weather().ResetSceneState();
        VisEntityManager::Instance().RemoveAll();
    }

    static TriggerBoxEntity_cl* MakeTriggerBox(float x, float y, float z)
    {
        const float position[3] = {x, y, z};
        auto* pBox = static_cast<TriggerBoxEntity_cl*>(
            VisEntityManager::Instance().CreateEntity(TriggerBoxEntity_cl::s_Type.m_szName, position));
        pBox->SetTriggerBox(VisBoundingBox(BOX_MIN, BOX_MAX));
        return pBox;
    }
};

using RainBoxTest = SceneryTest;

TEST_F(RainBoxTest, AttachingMakesTheOwnerARainFreeVolumeAndDetachingTakesItAway)
{
    TriggerBoxEntity_cl* pStop = MakeTriggerBox(0, 0, 0);
    auto* pRainBox = new RainBoxComponent;
    ASSERT_TRUE(pStop->AddComponent(pRainBox));
    ASSERT_EQ(Weather().m_RainExclusions.size(), 1u);
    EXPECT_EQ(Weather().m_RainExclusions.front()->GetOwner(), pStop);
    const float underTheRoof[3] = {0, 0, 200};
    const float noMargin[3] = {0, 0, 0};
    EXPECT_TRUE(Weather().m_RainExclusions.front()->ContainsPoint(underTheRoof, noMargin));
    pStop->RemoveComponent(pRainBox);
    EXPECT_TRUE(Weather().m_RainExclusions.empty());
}

// The component and the world unload both let go of the record; whichever comes second finds
// nothing left to free (AddressSanitizer reports a second free).
TEST_F(RainBoxTest, DetachAndWorldUnloadFreeTheRecordOnceInEitherOrder)
{
    for (const bool unloadFirst : {false, true}) {
        SCOPED_TRACE(unloadFirst ? "unload, then detach" : "detach, then unload");
        TriggerBoxEntity_cl* pStop = MakeTriggerBox(0, 0, 0);
        auto* pRainBox = new RainBoxComponent;
        ASSERT_TRUE(pStop->AddComponent(pRainBox));
        if (unloadFirst)
            Weather().ResetSceneState();
        // A volume of the next scene stays whatever the old component does on its way out.
        TriggerBoxEntity_cl* pNextStop = MakeTriggerBox(5000, 0, 0);
        Weather().AddRainExclusion(pNextStop);
        pStop->RemoveComponent(pRainBox);
        if (!unloadFirst)
            Weather().ResetSceneState();
        ASSERT_EQ(Weather().m_RainExclusions.size(), unloadFirst ? 1u : 0u);
        if (unloadFirst) {
            EXPECT_EQ(Weather().m_RainExclusions.front()->GetOwner(), pNextStop);
        }
        Weather().ResetSceneState();
        VisEntityManager::Instance().RemoveAll();
    }
}

TEST_F(RainBoxTest, AnEntityRemovedWithItsRainBoxTakesItsVolumeWithIt)
{
    TriggerBoxEntity_cl* pStop = MakeTriggerBox(0, 0, 0);
    pStop->AddComponent(new RainBoxComponent);
    VisEntityManager::Instance().RemoveEntity(pStop);
    EXPECT_TRUE(Weather().m_RainExclusions.empty());
}

// The view as the city had it before any far clip changed it.
constexpr float CITY_NEAR = 10.0f, CITY_FAR = 50000.0f, CITY_FOG = 40000.0f;
// The view a tunnel's far clip sets.
constexpr float TUNNEL_NEAR = 5.0f, TUNNEL_FAR = 3000.0f, TUNNEL_FOG = 2500.0f;

class FarClipTest : public SceneryTest
{
protected:
    void SetUp() override
    {
        Context().SetClipPlanes(CITY_NEAR, CITY_FAR);
        VFogSettings::Instance().SetFogRange(CITY_FOG);
        FarClipComponent::ForgetCityView(); // each test's city is a new one
    }
    void TearDown() override
    {
        Context().SetCameraPosition(0, 0, 0);
        SceneryTest::TearDown();
    }
    static VisRenderContext_cl& Context() { return VisRenderContext_cl::GetMainRenderContext(); }

    static FarClipComponent* MakeTunnel(TriggerBoxEntity_cl* pBox, bool bByTrigger, float fDistance = 0.0f)
    {
        auto* pClip = new FarClipComponent;
        pClip->m_fNearClipDistance = TUNNEL_NEAR;
        pClip->m_fFarClipDistance = TUNNEL_FAR;
        pClip->m_fFogDistance = TUNNEL_FOG;
        pClip->m_bActivateByTrigger = bByTrigger;
        pClip->m_fActivationDistance = fDistance;
        pBox->AddComponent(pClip);
        return pClip;
    }
    static void Frame(TriggerBoxEntity_cl* pBox, FarClipComponent* pClip, float x)
    {
        Context().SetCameraPosition(x, 0, 100);
        pBox->UpdateInsideState();
        pClip->Update();
    }
    static bool ViewIs(float fNear, float fFar, float fFog)
    {
        return Context().GetNearClip() == fNear && Context().GetFarClip() == fFar &&
               VFogSettings::Instance().GetFogRange() == fFog;
    }
};

// The camera walks through the box and out again: the tunnel's view stays after it.
TEST_F(FarClipTest, ATriggerBoxSetsItsViewWhileTheCameraIsInsideAndKeepsItAfter)
{
    TriggerBoxEntity_cl* pBox = MakeTriggerBox(0, 0, 0);
    FarClipComponent* pClip = MakeTunnel(pBox, true);
    const struct
    {
        float x;
        bool tunnelView;
    } walk[] = {{-1000, false}, {0, true}, {1000, true}};
    for (const auto& step : walk) {
        SCOPED_TRACE(step.x);
        Frame(pBox, pClip, step.x);
        EXPECT_EQ(ViewIs(TUNNEL_NEAR, TUNNEL_FAR, TUNNEL_FOG), step.tunnelView);
        EXPECT_EQ(ViewIs(CITY_NEAR, CITY_FAR, CITY_FOG), !step.tunnelView);
    }
}

TEST_F(FarClipTest, ByDistanceItSetsItsViewNearerThanTheDistanceAndRestoresTheCitysBeyond)
{
    constexpr float DISTANCE = 2000.0f;
    TriggerBoxEntity_cl* pBox = MakeTriggerBox(0, 0, 100);
    FarClipComponent* pClip = MakeTunnel(pBox, false, DISTANCE);
    const struct
    {
        const char* what;
        float x;
        int state;
        bool tunnelView;
    } walk[] = {
        {"just nearer", DISTANCE - 1, FarClipComponent::STATE_APPLIED, true},
        {"exactly at the distance", DISTANCE, FarClipComponent::STATE_APPLIED, true},
        {"beyond", DISTANCE + 1, FarClipComponent::STATE_RESTORED, false},
        {"at the distance again", DISTANCE, FarClipComponent::STATE_RESTORED, false},
        {"close by", 10, FarClipComponent::STATE_APPLIED, true},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.what);
        Frame(pBox, pClip, step.x);
        EXPECT_EQ(pClip->m_iState, step.state);
        EXPECT_EQ(ViewIs(TUNNEL_NEAR, TUNNEL_FAR, TUNNEL_FOG), step.tunnelView);
        EXPECT_EQ(ViewIs(CITY_NEAR, CITY_FAR, CITY_FOG), !step.tunnelView);
    }
}

// A far clip met for the first time while a tunnel's view is set restores the city's view, not
// the tunnel's.
TEST_F(FarClipTest, EveryFarClipRestoresTheCitysViewWhicheverCameFirst)
{
    TriggerBoxEntity_cl* pTunnel = MakeTriggerBox(0, 0, 0);
    Frame(pTunnel, MakeTunnel(pTunnel, true), 0);
    ASSERT_TRUE(ViewIs(TUNNEL_NEAR, TUNNEL_FAR, TUNNEL_FOG));
    TriggerBoxEntity_cl* pSquare = MakeTriggerBox(10000, 0, 100);
    FarClipComponent* pSquareClip = MakeTunnel(pSquare, false, 2000.0f);
    Frame(pSquare, pSquareClip, 30000);
    EXPECT_EQ(pSquareClip->m_iState, FarClipComponent::STATE_RESTORED);
    EXPECT_TRUE(ViewIs(CITY_NEAR, CITY_FAR, CITY_FOG));
}

// The city's view is the one the world's graphics set as a scene loads, not one a far clip took
// before them.
class FarClipWorldTest : public GameFixture
{
};

TEST_F(FarClipWorldTest, TheCitysViewIsTheOneTheWorldSetsWhenItsSceneLoads)
{
    VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
    GameManager::Instance().ApplyWorldGraphics();
    const float fNear = context.GetNearClip(), fFar = context.GetFarClip();
    const float fFog = VFogSettings::Instance().GetFogRange();
    context.SetClipPlanes(fNear + 1.0f, fFar + 1.0f); // the view of the world before
    VFogSettings::Instance().SetFogRange(fFog + 1.0f);

    const float at[3] = {0, 0, 0};
    auto* pBox = static_cast<TriggerBoxEntity_cl*>(
        VisEntityManager::Instance().CreateEntity(TriggerBoxEntity_cl::s_Type.m_szName, at));
    auto* pClip = new FarClipComponent;
    pClip->m_bActivateByTrigger = false;
    pClip->m_fActivationDistance = 2000.0f;
    pBox->AddComponent(pClip);
    context.SetCameraPosition(5000.0f, 0.0f, 0.0f);
    pClip->Update(); // takes the view before for the city's
    GameManager::Instance().ApplyWorldGraphics();
    context.SetCameraPosition(0.0f, 0.0f, 0.0f);
    pClip->Update();
    context.SetCameraPosition(5000.0f, 0.0f, 0.0f);
    pClip->Update();
    EXPECT_EQ(context.GetNearClip(), fNear);
    EXPECT_EQ(context.GetFarClip(), fFar);
    EXPECT_EQ(VFogSettings::Instance().GetFogRange(), fFog);
    VisEntityManager::Instance().RemoveAll();
    context.SetCameraPosition(0.0f, 0.0f, 0.0f);
}

TEST_F(FarClipTest, ByDistanceTheFirstFrameAtExactlyTheDistanceChangesNothing)
{
    TriggerBoxEntity_cl* pBox = MakeTriggerBox(0, 0, 100);
    FarClipComponent* pClip = MakeTunnel(pBox, false, 2000.0f);
    Frame(pBox, pClip, 2000.0f);
    EXPECT_EQ(pClip->m_iState, FarClipComponent::STATE_NONE);
    EXPECT_TRUE(ViewIs(CITY_NEAR, CITY_FAR, CITY_FOG));
}

// The sample city's covered stop beside the home: dry under its roof, wet a step beyond it.
TEST_F(RainBoxTest, TheSampleCitysCoveredStopKeepsTheGroundUnderItsRoofDry)
{
    ScopedDataDirectories directories;
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    ASSERT_TRUE(VisWorld::LoadWorld("Solvara.vscene")) << VisWorld::GetLastError();
    Weather().AddRainBoxComponents();
    ASSERT_EQ(Weather().m_RainExclusions.size(), 1u);
    RainExclusion& stop = *Weather().m_RainExclusions.front();
    const struct
    {
        const char* what;
        float point[3];
        bool dry;
    } cases[] = {
        {"on the ground under the roof", {14300, 4300, 0}, true},
        {"standing under it", {14450, 4250, 180}, true},
        {"a step behind it", {14300, 4500, 0}, false},
        {"on the pavement by the home", {15000, 3600, 0}, false},
    };
    const float noMargin[3] = {0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stop.ContainsPoint(c.point, noMargin), c.dry);
    }
    VisWorld::LoadWorld(nullptr);
}

} // namespace
