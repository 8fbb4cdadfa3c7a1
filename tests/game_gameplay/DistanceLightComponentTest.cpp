// The distance fade the weather gives to street lights: the light's multiplier fades between
// its fade distances from the camera, and a night light shines only while the lights are on.
#include "game/gameplay/DistanceLightComponent.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the fade at two levels: GetLightFade is asked directly for a factor between 0 and 1, and
// Update is called to see that factor applied to a real light's multiplier. The fixture makes a
// point light with a multiplier of 2 and a separate component fading from 1000 to 3000. A test
// that looks at the light must attach the component first. Weather, world defaults and scene
// elements live in singletons, so what a test changes there is put back.
class DistanceLightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spLight =
            VisSceneElementManager::Instance().Create<VisLightSource_cl>(VisLightSource_cl::TYPE_POINT, 2.0f);
        m_spFade = new DistanceLightComponent;
        m_spFade->m_fLightFadeStart = 1000.0f;
        m_spFade->m_fLightFadeEnd = 3000.0f;
    }
    void TearDown() override
    {
        // The flag belongs to a singleton; left on, it would light the night lights of later
        // tests.
        WeatherManager::Instance().m_bLightsOn = false;
        VisSceneElementManager::Instance().RemoveAll();
    }
    // The camera that far from the light, along x.
    void CameraAt(float fDistance)
    {
        const float p[3] = {fDistance, 0, 0};
        // Hands the position straight to the component, without going through the render context's
        // camera.
        m_spFade->Update(p);
    }

    VSmartPtr<VisLightSource_cl> m_spLight;
    VSmartPtr<DistanceLightComponent> m_spFade;
};

TEST_F(DistanceLightTest, ANewComponentHasEveryFadeUnset)
{
    // A separate component is needed, since the fixture's own already has its light fade distances
    // set.
    VSmartPtr<DistanceLightComponent> fresh = new DistanceLightComponent;
    for (float v : {fresh->m_fLightFadeStart, fresh->m_fLightFadeEnd, fresh->m_fFarConeFadeStart,
                    fresh->m_fFarConeFadeEnd, fresh->m_fNearConeFadeStart, fresh->m_fNearConeFadeEnd})
        EXPECT_EQ(v, DistanceLightComponent::UNSET);
    EXPECT_FALSE(fresh->m_bIsNightLight);
}

// Unset distances take the world's; an end short of its start switches the light off past the start.
TEST_F(DistanceLightTest, TheFadeByDistanceWithTheWorldsDefaultsAndAnEndShortOfItsStart)
{
    GameManager& world = GameManager::Instance();
    // The world's distances are shared by the process, so they are saved and put back. The loop
    // uses expectations, which do not leave the test early, so the restoring lines are reached
    // after a mismatch.
    const float savedStart = world.m_fLightFadeStart, savedEnd = world.m_fLightFadeEnd;
    world.m_fLightFadeStart = 6000.0f;
    world.m_fLightFadeEnd = 8000.0f;
    struct
    {
        const char* what;
        // Between start and end the fade is (end - distance) / (end - start). With the world's
        // 6000 and 8000, 7000 gives 1000 / 2000 = 0.5; with an own start of 4000 and the world's
        // end, 6000 gives 2000 / 4000 = 0.5.
        float start, end, distance, fade;
    } const cases[] = {
        {"world defaults, near", DistanceLightComponent::UNSET, DistanceLightComponent::UNSET, 5000, 1.0f},
        {"world defaults, halfway", DistanceLightComponent::UNSET, DistanceLightComponent::UNSET, 7000, 0.5f},
        {"world defaults, far", DistanceLightComponent::UNSET, DistanceLightComponent::UNSET, 1e6f, 0.0f},
        {"own start, world end", 4000, DistanceLightComponent::UNSET, 6000, 0.5f},
        {"end short of start, at the start", 1000, 500, 1000, 1.0f},
        {"end short of start, past it", 1000, 500, 1001, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_spFade->m_fLightFadeStart = c.start;
        m_spFade->m_fLightFadeEnd = c.end;
        EXPECT_FLOAT_EQ(m_spFade->GetLightFade(c.distance), c.fade);
    }
    world.m_fLightFadeStart = savedStart;
    world.m_fLightFadeEnd = savedEnd;
}

TEST_F(DistanceLightTest, OnlyALightCarriesIt)
{
    VSmartPtr<DistanceLightComponent> other = new DistanceLightComponent;
    VSmartPtr<VisLightSource_cl> light = m_spLight;
    EXPECT_TRUE(light->AddComponent(m_spFade.GetPtr()));
    // Attaching records the light's own multiplier as the base that later fades are scaled from.
    EXPECT_EQ(m_spFade->GetBaseMultiplier(), 2.0f);
    // The count is compared with its earlier value instead of a fixed number, because it covers
    // attached components of the whole class.
    const int attached = DistanceLightComponent::GetAttachedCount();
    light->RemoveComponent(m_spFade.GetPtr());
    EXPECT_EQ(DistanceLightComponent::GetAttachedCount(), attached - 1);
}

struct FadeCase
{
    float distance, multiplier;
};

class LightFade : public DistanceLightTest, public ::testing::WithParamInterface<FadeCase>
{
};

TEST_P(LightFade, TheMultiplierFadesWithTheCamerasDistance)
{
    // Must come before the camera is placed: Update changes the light the component is attached
    // to.
    m_spLight->AddComponent(m_spFade.GetPtr());
    CameraAt(GetParam().distance);
    EXPECT_FLOAT_EQ(m_spLight->GetMultiplier(), GetParam().multiplier);
}

// The light's 2 times the fade: at 2000, halfway between 1000 and 3000, 2 * 0.5 = 1. Both ends are
// included, as is a point beyond each.
INSTANTIATE_TEST_SUITE_P(Distances, LightFade,
                         ::testing::Values(FadeCase{500, 2.0f}, FadeCase{1000, 2.0f}, FadeCase{2000, 1.0f},
                                           FadeCase{3000, 0.0f}, FadeCase{9000, 0.0f}));

TEST_F(DistanceLightTest, EqualFadeDistancesSwitchAtOnceWithoutDividingByNothing)
{
    // With start and end equal the fade range is 0, so the usual division cannot be used. The
    // light is full up to and including 2000 and off past it.
    m_spFade->m_fLightFadeStart = m_spFade->m_fLightFadeEnd = 2000.0f;
    EXPECT_EQ(m_spFade->GetLightFade(1999.0f), 1.0f);
    EXPECT_EQ(m_spFade->GetLightFade(2000.0f), 1.0f);
    EXPECT_EQ(m_spFade->GetLightFade(2001.0f), 0.0f);
}

TEST_F(DistanceLightTest, ANightLightShinesOnlyWhileTheNightLightsAreOn)
{
    m_spFade->m_bIsNightLight = true;
    m_spLight->AddComponent(m_spFade.GetPtr());
    // At distance 0 the fade alone would give the full multiplier, so the darkness here comes from
    // the night setting.
    CameraAt(0.0f);
    EXPECT_FALSE(m_spLight->IsEnabled());
    EXPECT_EQ(m_spLight->GetMultiplier(), 0.0f);
    WeatherManager::Instance().m_bLightsOn = true;
    // UpdateAll takes its position from the main render context, so the camera is put there rather
    // than passed in as CameraAt does.
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(0, 0, 0);
    DistanceLightComponent::UpdateAll();
    EXPECT_TRUE(m_spLight->IsEnabled());
    EXPECT_EQ(m_spLight->GetMultiplier(), 2.0f);
}

} // namespace
