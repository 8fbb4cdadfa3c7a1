// What the weather does to the look of the city: the eight-layer sky, the overcast sky dimming
// shadows, glare, glow and rim light and pulling in the fog, street lights with distance fades,
// the night glow and wet streets, the moon, and lists that let go of what left the scene.
#include "WeatherTestSupport.h"

#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisZoneEventData.h"
#include "engine/effects/VDeferredShadingRimLight.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VSunGlare.h"
#include "game/core/app/GameApp.h"
#include "game/gameplay/DistanceLightComponent.h"

#include <algorithm>
#include <clocale>

namespace {

// Sets up meshes, lights and effects first and then raises the scene-loaded event, on which the
// weather builds its sky, saves the undimmed values and collects lights and meshes by key. After
// that a test sets the hour, the overcast or the wetness and calls the update concerned directly.
// Results are read back from the sky, the renderer node, the lights and the shader passes. Objects
// made after the load are unknown to the weather until a zone load or a new collection.
constexpr float HOUR = WeatherManager::GAME_HOUR;

class WeatherLook : public WeatherTest
{
protected:
    VDeferredRenderer& Node() { return VDeferredRenderer::GetRendererNode(); }
    VTimeOfDay& TimeOfDay() { return *Node().GetTimeOfDay(); }
    VisSky_cl& Sky() { return *VisSky_cl::GetActiveSky(); }

    // A failed assertion here ends this helper only, and the calling test runs on.
    void LoadScene()
    {
        VisAfterSceneLoaded();
        ASSERT_TRUE(Weather().m_bInitialised);
    }
    // The engine's events, as the frame and the world loader raise them.
    void Dispatch(VCallback& event)
    {
        // The event's address tells the weather which event it is. It goes straight to the
        // weather, so other listeners don't hear it.
        IVisCallbackDataObject_cl data(&event);
        Weather().OnHandleCallback(&data);
    }
    void VisWorldUnload() { Dispatch(VisEngineEvents::OnWorldDeInit); }
    // The game manager, ahead of the weather at a scene load, reads the world's values for it.
    void VisAfterSceneLoaded()
    {
        GameManager::Instance().m_World = ReadWorldConfig();
        Dispatch(VisEngineEvents::OnAfterSceneLoaded);
    }
    void VisUpdateFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The timer moves before each event, so the weather really sees time pass. A clock
            // that stands still then has another cause than a missing time step.
            VTimer::Instance().Update();
            Dispatch(VisEngineEvents::OnUpdateSceneFinished);
        }
    }
    // The sky and lighting blend alone, with the overcast held where the test puts it.
    void BlendAt(float w)
    {
        // With a rate of zero the update can't move the transition away from w, so the blend is
        // read at exactly that value.
        Weather().m_fOvercastRate = 0.0f;
        Weather().m_fWeatherTransition = w;
        Weather().UpdateSkyAndLighting();
    }
};

TEST_F(WeatherLook, TheSceneLoadBuildsTheEightLayerSkyFromTheTable)
{
    LoadScene();
    ASSERT_NE(VisSky_cl::GetActiveSky(), nullptr);
    EXPECT_EQ(Weather().m_spSky.GetPtr(), VisSky_cl::GetActiveSky());
    ASSERT_EQ(Sky().GetLayerCount(), 8);
    // The weather sets the layer weights itself, so the time of day must have stopped driving the
    // sky.
    EXPECT_FALSE(TimeOfDay().DrivesSky());
    for (int i = 0; i < 8; ++i) {
        const VisSky_cl::Layer* layer = Sky().GetLayer(i);
        EXPECT_EQ(layer->m_iMappingMode, 1) << i;
        EXPECT_EQ(layer->m_fFactor, 1.0f) << i;
        EXPECT_EQ(layer->m_Faces[VisSky_cl::FACE_BOTTOM], "") << i;
    }
    EXPECT_EQ(Sky().GetLayer(0)->m_Faces[VisSky_cl::FACE_RIGHT], "Sky\\day_right.dds");
    // Sunrise and sunset use turned pictures: the right face takes the front picture at sunrise
    // and the back one at sunset, and the top pictures are turned to match.
    EXPECT_EQ(Sky().GetLayer(1)->m_Faces[VisSky_cl::FACE_RIGHT], "Sky\\sunrise_front.dds");
    EXPECT_EQ(Sky().GetLayer(1)->m_Faces[VisSky_cl::FACE_TOP], "Sky\\sunrise_top-270.dds");
    EXPECT_EQ(Sky().GetLayer(3)->m_Faces[VisSky_cl::FACE_RIGHT], "Sky\\sunset_back.dds");
    EXPECT_EQ(Sky().GetLayer(3)->m_Faces[VisSky_cl::FACE_TOP], "Sky\\sunset_top_90.dds");
    EXPECT_EQ(Sky().GetLayer(6)->m_Faces[VisSky_cl::FACE_BACK], "Sky\\rain_night_back.dds");
    // Layers 5 and 7, the rainy sunrise and the rainy sunset, share one set of pictures.
    for (int f = 0; f < VisSky_cl::FACE_COUNT; ++f)
        EXPECT_EQ(Sky().GetLayer(7)->m_Faces[f], Sky().GetLayer(5)->m_Faces[f]);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(Sky().GetLayerWeight(i), 0.0f) << i;
}

TEST_F(WeatherLook, TheDataSetHasAPictureForEveryFaceOfTheSky)
{
    // Leaves the data set as the one folder, so that a picture from a fixture can't stand in for
    // one the data set lacks.
    VFileManager::Instance().RemoveAllDataDirectories();
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    LoadScene();
    for (int i = 0; i < 8; ++i)
        for (int f = 0; f < VisSky_cl::FACE_BOTTOM; ++f)
            EXPECT_NE(Sky().GetLayer(i)->m_ResolvedFaces[f], "") << Sky().GetLayer(i)->m_Faces[f];
}

struct SkyCase
{
    const char* name;
    float time, w;
    // Layers 1 to 3 follow the hour. Layers 4 to 7 take the weight of their hour times the
    // overcast and lie over the clear ones, which keep their weight: a sunrise at half overcast
    // has layer 1 at 1 and layer 5 at 1 * 0.5.
    float layers[8]; // layer 0 keeps its own weight
};

// Sunrise 06:00, sunset 20:00 (the fixture's Weather.xml says 30 hours: the day's end).
const SkyCase kSkyCases[] = {
    {"noon_in_sunshine", 12 * HOUR, 0.0f, {1, 0, 0, 0, 0, 0, 0, 0}},
    {"noon_in_full_rain", 12 * HOUR, 1.0f, {1, 0, 0, 0, 1, 0, 0, 0}},
    {"midnight_in_rain", 0.0f, 1.0f, {1, 0, 1, 0, 0, 0, 1, 0}},
    {"sunrise_half_overcast", 6 * HOUR, 0.5f, {1, 1, 0, 0, 0, 0.5f, 0, 0}},
    {"sunset_in_rain", 20 * HOUR, 1.0f, {1, 0, 0, 1, 0, 0, 0, 1}},
};

class SkyWeights : public WeatherLook, public ::testing::WithParamInterface<SkyCase>
{
};

TEST_P(SkyWeights, LayersFollowTheHourAndTheOvercast)
{
    const SkyCase& c = GetParam();
    LoadScene();
    // Sunrise and sunset are set after the load, which would otherwise put the fixture's hours in
    // their place.
    TimeOfDay().SetSunriseTime(6 * HOUR);
    TimeOfDay().SetSunsetTime(20 * HOUR);
    // The blend takes its hour from the renderer's time of day, so the weather's own clock is left
    // alone.
    TimeOfDay().SetTime(c.time);
    BlendAt(c.w);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(Sky().GetLayerWeight(i), c.layers[i], 1e-4f) << "layer " << i;
}

INSTANTIATE_TEST_SUITE_P(Times, SkyWeights, ::testing::ValuesIn(kSkyCases),
                         [](const ::testing::TestParamInfo<SkyCase>& info) { return info.param.name; });

TEST_F(WeatherLook, AnOvercastSkyDimsShadowsGlareGlowAndRimLightButNeverTakesTheShadowsAway)
{
    VSmartPtr<VSunGlare> glare = new VSunGlare(800.0f);
    VSunGlareManager::Instance().AddGlare(glare.GetPtr());
    VSmartPtr<VDeferredShadingRimLight> rim = new VDeferredShadingRimLight;
    rim->SetStrength(0.8f);
    Node().AddPostProcessor(rim.GetPtr());
    const float glow[3] = {0.5f, 1.0f, 2.0f};
    Node().GetGlow()->SetGlowParameters(glow);
    // The undimmed range has to be in the renderer before the load, when the weather saves it as
    // the base for later blends. The same goes for glare, rim light and glow.
    Node().SetShadowRange(3000.0f);
    LoadScene();
    EXPECT_EQ(Weather().m_fShadowRange, 3000.0f);
    EXPECT_EQ(Weather().m_fSavedGlareStrength, 800.0f * 1024.0f);

    // The factor is 1 - 0.25 = 0.75: 3000 becomes 2250, 800 becomes 600 and 0.8 becomes 0.6. Of
    // the three glow values the last alone is dimmed, 2 to 1.5.
    BlendAt(0.25f);
    EXPECT_FLOAT_EQ(Node().GetShadowRange(), 2250.0f);
    EXPECT_FLOAT_EQ(glare->GetStrength(), 600.0f);
    EXPECT_FLOAT_EQ(rim->GetStrength(), 0.6f);
    float read[3];
    Node().GetGlow()->GetGlowParameters(read);
    EXPECT_EQ(read[0], 0.5f);
    EXPECT_EQ(read[1], 1.0f);
    EXPECT_FLOAT_EQ(read[2], 1.5f);

    BlendAt(1.0f);
    // The shadow range stops at 1 where the glare goes down to 0.
    EXPECT_EQ(Node().GetShadowRange(), 1.0f);
    EXPECT_EQ(glare->GetStrength(), 0.0f);
    // The renderer node is shared, so the rim light is taken off again before the test lets go of
    // it.
    Node().RemoveComponent(rim.GetPtr());
}

// The fog of each view-distance step blends from its rain range to its clear range.
struct FogCase
{
    int viewDistance;
    // The overcast, from 0 for the clear range to 1 for the rain range. Step 2 halfway gives
    // (30000 + 7000) / 2 = 18500.
    float w;
    float fog;
};

const FogCase kFogCases[] = {
    {2, 0.5f, (30000.0f + 7000.0f) / 2},
    {0, 0.0f, 10000.0f},
    {3, 1.0f, 8000.0f},
    {7, 0.0f, 40000.0f}, // a hand-edited setting past the table takes its last step
    {-3, 1.0f, 5000.0f}, // and one below it the first
};

class FogBlend : public WeatherLook, public ::testing::WithParamInterface<FogCase>
{
protected:
    void SetUp() override
    {
        WeatherLook::SetUp();
        // The blend reads the view distance from the settings of the running application, so one
        // has to exist.
        m_spApp = new GameApp();
        g_pGameApp = m_spApp.GetPtr();
    }
    void TearDown() override
    {
        // The global pointer is cleared before the application is released, so it never points at
        // a dead object.
        g_pGameApp = nullptr;
        m_spApp = nullptr;
        WeatherLook::TearDown();
    }
    VSmartPtr<GameApp> m_spApp;
};

TEST_P(FogBlend, TheFogRangeBlendsWithTheOvercastAtTheUsersViewDistance)
{
    const FogCase& c = GetParam();
    // The fixture has to be in front before the load, which reads the world's values.
    UseFixture("day");
    LoadScene();
    // Set after the load and still effective, because the step is looked up at each blend, not
    // once.
    m_spApp->m_Settings.ViewDistance = c.viewDistance;
    BlendAt(c.w);
    EXPECT_FLOAT_EQ(TimeOfDay().GetFogRange(), c.fog);
}

INSTANTIATE_TEST_SUITE_P(Steps, FogBlend, ::testing::ValuesIn(kFogCases));

// The four kinds of street light and the fades their components get.
struct LightCase
{
    const char* key;
    // A near fade of -1 means none. The far light's near fade runs backwards, from 9000 down to
    // 1500, as it takes effect on coming closer, and its far cone at 1e9 never fades in practice.
    float lightStart, lightEnd, farStart, farEnd, nearStart, nearEnd;
    bool shadowsOff;
};

// Light.xml of the fixture: cones 3000 to 5000, lights 2500 to 60000, special 70000, far clip
// 9000, near clip 1500.
const LightCase kLightCases[] = {
    {"ToggleLight_Corona", 2500, 60000, 3000, 5000, -1, -1, true},
    {"togglelight_nocorona", 2500, 60000, 3000, 5000, -1, -1, true},
    {"night_light_special", 2500, 70000, 3000, 5000, -1, -1, false},
    {"far_distance_light", 2500, 70000, 1e9f, 1e9f, 9000, 1500, false},
};

class StreetLights : public WeatherLook, public ::testing::WithParamInterface<LightCase>
{
};

TEST_P(StreetLights, EachKindGetsItsFadesAndIsANightLight)
{
    const LightCase& c = GetParam();
    // The light must exist before the load, which is when the weather collects lights by key.
    VisLightSource_cl* light = MakeLight(c.key);
    LoadScene();
    ASSERT_EQ(light->GetComponentCount(), 1);
    auto* fade = light->FindComponent<DistanceLightComponent>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->m_fLightFadeStart, c.lightStart);
    EXPECT_FLOAT_EQ(fade->m_fLightFadeEnd, c.lightEnd);
    EXPECT_FLOAT_EQ(fade->m_fFarConeFadeStart, c.farStart);
    EXPECT_FLOAT_EQ(fade->m_fFarConeFadeEnd, c.farEnd);
    EXPECT_FLOAT_EQ(fade->m_fNearConeFadeStart, c.nearStart);
    EXPECT_FLOAT_EQ(fade->m_fNearConeFadeEnd, c.nearEnd);
    EXPECT_TRUE(fade->m_bIsNightLight);
    // The toggle lights lose both kinds of shadow, while the special and the far light keep
    // theirs.
    EXPECT_EQ(light->GetCastWorldShadows(), !c.shadowsOff);
    EXPECT_EQ(light->GetCastModelShadows(), !c.shadowsOff);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreetLights, ::testing::ValuesIn(kLightCases),
                         [](const ::testing::TestParamInfo<LightCase>& info) {
                             // The key doubles as the test's name, so new keys must be unique and
                             // made of letters, digits and underscores.
                             return std::string(info.param.key);
                         });

TEST_F(WeatherLook, AZoneLoadGivesNewLightsTheirFadesAndLeavesHandledOnesAlone)
{
    VisLightSource_cl* first = MakeLight("ToggleLight_Corona");
    VisLightSource_cl* other = MakeLight("some_lamp");
    LoadScene();
    Weather().Update();
    // Raised by hand because Update is called directly here, not through a frame event. It puts
    // the weather in the state of a running game when the zone arrives.
    Weather().m_bUpdatedOnce = true;
    VisLightSource_cl* second = MakeLight("ToggleLight_Corona");
    VisZoneEventData zone(&VisEngineEvents::OnZoneLoaded, nullptr);
    // The zone load goes over the first light again, which must keep its single component, while
    // the new one gets its own.
    Weather().OnHandleCallback(&zone);
    EXPECT_EQ(first->GetComponentCount(), 1);
    EXPECT_EQ(second->GetComponentCount(), 1);
    EXPECT_EQ(other->GetComponentCount(), 0);
}

TEST_F(WeatherLook, TheNightGlowReachesTheShaderIgnoringCaseAndOnlyThatShader)
{
    VisStaticMeshInstance_cl* lamp = MakeMesh("night_light", "nightglow");
    VisStaticMeshInstance_cl* window = MakeMesh("Street_Night_Light", "NIGHTGLOW");
    VisStaticMeshInstance_cl* other = MakeMesh("night_light", "Fountain");
    VisStaticMeshInstance_cl* street = MakeMesh("street", "NightGlow");
    LoadScene(); // 09:00 with lights from 21:00 to 05:00: off
    for (VisStaticMeshInstance_cl* mesh : {lamp, window})
        EXPECT_EQ(PassValue(mesh, "glowstrength"), 0.0f);
    Weather().SetNightGlow(true);
    for (VisStaticMeshInstance_cl* mesh : {lamp, window}) {
        EXPECT_EQ(PassValue(mesh, "glowstrength", 0), 1.0f);
        EXPECT_EQ(PassValue(mesh, "glowstrength", 1), 1.0f);
    }
    // NaN stands for a parameter that was never written to the pass, which is different from a
    // glow of 0.
    EXPECT_TRUE(std::isnan(PassValue(other, "glowstrength")));
    EXPECT_TRUE(std::isnan(PassValue(street, "glowstrength")));
    // The list goes by the key alone, so the fountain is in it as well. The effect is checked when
    // the glow is written.
    EXPECT_EQ(Weather().m_pNightLightMeshes->size(), 3u);
}

TEST_F(WeatherLook, TheLightsAreSetForTheHourWhenTheyAreCollected)
{
    VisStaticMeshInstance_cl* lamp = MakeMesh("night_light", "NightGlow");
    LoadScene();
    EXPECT_FALSE(Weather().m_bLightsOn);
    Weather().m_fTimeOfDay = 22 * HOUR;
    // The old lists are released first, so that the lamp is collected afresh. At 22:00, between
    // 21:00 and 05:00, collecting must switch it on without waiting for an update.
    Weather().ReleaseNightLights();
    Weather().CollectLights();
    EXPECT_TRUE(Weather().m_bLightsOn);
    EXPECT_EQ(PassValue(lamp, "glowstrength"), 1.0f);
}

TEST_F(WeatherLook, WetStreetsGetTheirValuesOnlyThroughTheExactStreetEffect)
{
    VisStaticMeshInstance_cl* street = MakeMesh("street", "Street", "InitialPass_Diff_Spec");
    // Differs from the street in case alone. This effect name is compared exactly, unlike the one
    // of the night glow.
    VisStaticMeshInstance_cl* lookalike = MakeMesh("street", "Street", "initialpass_diff_spec");
    LoadScene();
    Weather().m_fStreetWetness = 0.25f;
    Weather().UpdateStreetWetness();
    EXPECT_EQ(PassValue(street, "MaterialParams", 0, 0), 0.25f);
    EXPECT_EQ(PassValue(street, "MaterialParams", 1, 1), 20.0f);
    // The ambient light falls as the street gets wetter: 1 - 0.25 = 0.75.
    EXPECT_EQ(PassValue(street, "GlobalAmbientMultiplier", 0, 0), 0.75f);
    EXPECT_TRUE(std::isnan(PassValue(lookalike, "MaterialParams")));
}

TEST_F(WeatherLook, WetStreetValuesIgnoreTheProcessLocale)
{
    VisStaticMeshInstance_cl* street = MakeMesh("street", "Street", "InitialPass_Diff_Spec");
    LoadScene();
    // Copied into a string because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A failed call returns null and leaves the locale as it was, so the skip has nothing to
    // restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale on this machine";
    Weather().m_fStreetWetness = 0.5f;
    // A German locale writes 0.5 as "0,5". Values that pass through text on their way to the
    // shader would lose their fraction there.
    Weather().UpdateStreetWetness();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(PassValue(street, "MaterialParams"), 0.5f);
}

TEST_F(WeatherLook, MeshListsLetGoOfWhatAnUnloadedZoneTookAway)
{
    VisStaticMeshInstance_cl* lamp = MakeMesh("night_light", "NightGlow");
    // The smart pointers keep the two meshes alive after Dispose, so their passes can still be
    // read at the end.
    VSmartPtr<VisStaticMeshInstance_cl> gone = MakeMesh("night_light", "NightGlow");
    VisStaticMeshInstance_cl* street = MakeMesh("street", "Street", "InitialPass_Diff_Spec");
    VSmartPtr<VisStaticMeshInstance_cl> goneStreet = MakeMesh("street", "Street", "InitialPass_Diff_Spec");
    LoadScene();
    ASSERT_EQ(Weather().m_pNightLightMeshes->size(), 2u);
    ASSERT_EQ(Weather().m_pStreetMeshes->size(), 2u);
    // A zone's unload takes its meshes out of the scene, before any rescan.
    gone->Dispose();
    goneStreet->Dispose();
    // Each list drops its disposed meshes while it is being used, with no new collection in
    // between.
    Weather().SetNightGlow(true);
    Weather().m_fStreetWetness = 1.0f;
    Weather().UpdateStreetWetness();
    EXPECT_EQ(Weather().m_pNightLightMeshes->size(), 1u);
    EXPECT_EQ(Weather().m_pStreetMeshes->size(), 1u);
    EXPECT_EQ(PassValue(lamp, "glowstrength"), 1.0f);
    EXPECT_EQ(PassValue(street, "MaterialParams"), 1.0f);
    EXPECT_EQ(PassValue(gone.GetPtr(), "glowstrength"), 0.0f); // as the scene load left it
    EXPECT_TRUE(std::isnan(PassValue(goneStreet.GetPtr(), "MaterialParams")));
}

TEST_F(WeatherLook, TheWorldUnloadReleasesTheListsAndTheMoon)
{
    MakeMesh("night_light", "NightGlow");
    MakeLight("moon_light");
    LoadScene();
    VisWorldUnload();
    // The lists have to be gone, not just empty, and the plain pointer to the time of day null, so
    // that nothing of the old world is reached before the next load.
    EXPECT_FALSE(Weather().m_bInitialised);
    EXPECT_FALSE(Weather().m_pNightLightMeshes);
    EXPECT_FALSE(Weather().m_pStreetMeshes);
    EXPECT_FALSE(Weather().m_spMoonLight);
    EXPECT_EQ(Weather().m_pTimeOfDay, nullptr);
}

struct MoonCase
{
    const char* name;
    // A quarter of an hour into the fade from 04:00 to 05:00 leaves 0.75 of the base, 1.5. At
    // 22:30, halfway from 21:00 to 24:00, it is 1.0.
    float time;
    float multiplier; // times the base multiplier 2
    bool on;
};

// The fixture's moon fades in from 21:00 to the day's end and out from 04:00 to 05:00.
const MoonCase kMoonCases[] = {
    {"noon", 12 * HOUR, 0.0f, false},
    {"fading_in", 21 * HOUR + 1.5f * HOUR, 2.0f * (1.5f / 3.0f), true},
    {"before_the_fade_out", 3 * HOUR, 2.0f, true},
    {"fading_out", 4.25f * HOUR, 2.0f * 0.75f, true},
    {"just_after", 5.5f * HOUR, 0.0f, false},
};

class MoonFade : public WeatherLook, public ::testing::WithParamInterface<MoonCase>
{
};

TEST_P(MoonFade, TheMoonFadesWithTheHour)
{
    const MoonCase& c = GetParam();
    VisLightSource_cl* moon = MakeLight("MOON_LIGHT", 2.0f);
    LoadScene();
    // The base is saved at the load because every update writes the faded value over the light's
    // own multiplier.
    EXPECT_EQ(Weather().m_fMoonBaseMultiplier, 2.0f);
    Weather().m_fTimeOfDay = c.time;
    Weather().Update();
    EXPECT_NEAR(moon->GetMultiplier(), c.multiplier, 1e-4f);
    // At zero the moon is switched off altogether: disabled, visible to nothing and without its
    // intensity animation.
    EXPECT_EQ(moon->IsEnabled(), c.on);
    EXPECT_EQ(moon->GetVisibleBitmask(), c.on ? VisLightSource_cl::VISIBLE_ALL : 0u);
    EXPECT_EQ(moon->AreIntensityAnimationsEnabled(), c.on);
}

INSTANTIATE_TEST_SUITE_P(Hours, MoonFade, ::testing::ValuesIn(kMoonCases),
                         [](const ::testing::TestParamInfo<MoonCase>& info) { return info.param.name; });

TEST_F(WeatherLook, EqualMoonFadeTimesSwitchWithoutDividingByNothing)
{
    VisLightSource_cl* moon = MakeLight("moon_light", 2.0f);
    LoadScene();
    // A fade of no length would divide zero by zero at its very hour, so these tests stand exactly
    // on 21:00 and 05:00.
    Weather().m_fMoonFadeInStart = Weather().m_fMoonFadeInFinish = 21 * HOUR;
    Weather().m_fMoonFadeOutStart = Weather().m_fMoonFadeOutFinish = 5 * HOUR;
    for (float t : {21 * HOUR, 5 * HOUR}) {
        Weather().m_fTimeOfDay = t;
        Weather().Update();
        EXPECT_FALSE(std::isnan(moon->GetMultiplier())) << t;
    }
    Weather().m_fTimeOfDay = 21 * HOUR;
    Weather().Update();
    // The finish of a fade wins at the shared hour: full at 21:00 and out at 05:00.
    EXPECT_EQ(moon->GetMultiplier(), 2.0f);
    Weather().m_fTimeOfDay = 5 * HOUR;
    Weather().Update();
    EXPECT_EQ(moon->GetMultiplier(), 0.0f);
}

TEST_F(WeatherLook, AMoonThatLeavesTheSceneIsLetGo)
{
    VSmartPtr<VisLightSource_cl> moon = MakeLight("moon_light", 2.0f);
    LoadScene();
    moon->Dispose();
    Weather().m_fTimeOfDay = 12 * HOUR;
    Weather().Update();
    EXPECT_FALSE(Weather().m_spMoonLight);
    // An update at noon would have set a moon still held to 0. The old value shows that the
    // disposed light wasn't touched.
    EXPECT_EQ(moon->GetMultiplier(), 2.0f);
}

struct MissingCase
{
    const char* name;
    bool renderer, timeOfDay;
    const char* message;
};

const MissingCase kMissingCases[] = {
    {"no_renderer", false, true, "Deferred Mode: Failed to get Deferred System!"},
    {"no_time_of_day", true, false, "Deferred Mode: Failed to get deferred Time Of Day!"},
};

class MissingDeferredObjects : public WeatherLook, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(MissingDeferredObjects, TheSceneLoadStopsWithAMessageBoxAndTheClockStandsStill)
{
    const MissingCase& c = GetParam();
    // The gap has to be made before the load, when the weather looks for both objects.
    VDeferredRenderer::SetDeferredRenderingEnabled(c.renderer);
    if (!c.timeOfDay)
        Node().SetTimeOfDay(nullptr);
    // A recognisable hour, which neither the failed load nor the frames after it may change.
    Weather().m_fTimeOfDay = 0.5f;
    // Raises the event without LoadScene, which would assert that the weather is initialised.
    VisAfterSceneLoaded();
    EXPECT_FALSE(Weather().m_bInitialised);
    // Asserted, not just expected, because the search below dereferences what it finds and needs
    // the message to exist.
    ASSERT_EQ(m_log.Count(VMessageLevel::MessageBox), 1);
    const VMessage& box = *std::find_if(m_log.All().begin(), m_log.All().end(), [](const VMessage& m) {
        return m.level == VMessageLevel::MessageBox;
    });
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(VisSky_cl::GetActiveSky(), nullptr);
    VisUpdateFrames(100);
    EXPECT_EQ(Weather().m_fTimeOfDay, 0.5f);
    EXPECT_FALSE(Weather().m_bUpdatedOnce);
}

INSTANTIATE_TEST_SUITE_P(Objects, MissingDeferredObjects, ::testing::ValuesIn(kMissingCases),
                         [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

} // namespace
