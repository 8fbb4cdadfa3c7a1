// Config\Light.xml and Config\Weather.xml: what each key becomes, and what a missing, truncated
// or malformed file leaves (the message, the defaults, and never a value that is not a number).
#include "WeatherTestSupport.h"

#include "engine/sound/VSoundObject.h"
#include "game/core/app/GameApp.h"
#include "game/environment/RainPGroup_cl.h"

namespace {

constexpr float HOUR = WeatherManager::GAME_HOUR;

// Distances are kept squared, and both sides of a comparison round alike as floats, so the tests
// can ask for exact equality. The square of 70000 is 4.9e9, more than a 32-bit integer holds.
float Squared(float v)
{
    return v * v;
}

// Every float the two files set, so a test can check none became a number that is not.
std::vector<float> ConfigFloats(const WeatherManager& w)
{
    // The list is kept by hand: a new float key has to be added here, or the NaN checks will not
    // see it. The overcast rate is not in it; with the defaults it is infinite and has a check of
    // its own.
    return {w.m_fLightsOnTime,
            w.m_fLightsOffTime,
            w.m_fMoonFadeInStart,
            w.m_fMoonFadeInFinish,
            w.m_fMoonFadeOutStart,
            w.m_fMoonFadeOutFinish,
            w.m_fMinLightConeVisibleDistanceSq,
            w.m_fMaxLightConeVisibleDistanceSq,
            w.m_fMaxLightVisibleDistanceSq,
            w.m_fMinLightVisibleDistanceSq,
            w.m_fMaxSpecialLightDistanceSq,
            w.m_fFarDistanceLightNearClipSq,
            w.m_fFarDistanceLightFarClipSq,
            w.m_fStartTime,
            w.m_fTimeOfDay,
            w.m_fSunRiseTime,
            w.m_fSunSetTime,
            w.m_fRainIntensity,
            w.m_fMinIntensity,
            w.m_fRainProbability,
            w.m_fSnowProbability,
            w.m_fStormProbability,
            w.m_fMinWeatherPeriod,
            w.m_fMaxWeatherPeriod,
            w.m_fWeatherSteadiness,
            w.m_fWeatherBoxSize,
            w.m_fMaxWindVelocity,
            w.m_vWind[0],
            w.m_vWind[1],
            w.m_fRainFadeInTime,
            w.m_fRainFadeOutTime,
            w.m_fStreetWetTime,
            w.m_fStreetDryTime,
            w.m_fMinStormTime,
            w.m_fMaxStormTime,
            w.m_fMinStormStrength,
            w.m_fMaxStormStrength};
}

// The expected values are read from a freshly constructed state, so a changed default needs no
// edit here.
void ExpectLightDefaults(const WeatherManager& w)
{
    using S = WeatherManagerState;
    const S defaults;
    // Pointers to members let one loop read the same field from both objects. A new light value
    // must be added to this list to be covered.
    for (float S::*field :
         {&S::m_fLightsOnTime, &S::m_fLightsOffTime, &S::m_fMoonFadeInStart, &S::m_fMoonFadeInFinish,
          &S::m_fMoonFadeOutStart, &S::m_fMoonFadeOutFinish, &S::m_fMinLightConeVisibleDistanceSq,
          &S::m_fMaxLightConeVisibleDistanceSq, &S::m_fMaxLightVisibleDistanceSq,
          &S::m_fMinLightVisibleDistanceSq, &S::m_fMaxSpecialLightDistanceSq,
          &S::m_fFarDistanceLightNearClipSq, &S::m_fFarDistanceLightFarClipSq})
        EXPECT_EQ(w.*field, defaults.*field);
    EXPECT_EQ(w.m_sShaderName, defaults.m_sShaderName);
}

// Weather keys that cannot be read become zero instead of keeping their defaults, unlike the light
// keys. The overcast rate is the inverse of a time, and so a zero time turns into infinity.
void ExpectWeatherZeroes(const WeatherManager& w)
{
    for (float v : {w.m_fStartTime, w.m_fTimeOfDay, w.m_fSunRiseTime, w.m_fSunSetTime, w.m_fRainIntensity,
                    w.m_fMinIntensity, w.m_fRainProbability, w.m_fStormProbability, w.m_fMinWeatherPeriod,
                    w.m_fMaxWeatherPeriod, w.m_fWeatherSteadiness, w.m_fRainFadeInTime, w.m_fStreetDryTime,
                    w.m_fMaxStormStrength, w.m_vWind[0]})
        EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(w.m_bDynamicWind);
    EXPECT_EQ(w.m_iParticleCount, 0);
    EXPECT_TRUE(std::isinf(w.m_fOvercastRate)); // no changing time: the sky switches at once
    for (const VSmartPtr<VSoundObject>& sound : w.m_Sounds)
        EXPECT_FALSE(sound);
}

void ExpectNoNaN(const WeatherManager& w)
{
    for (float v : ConfigFloats(w))
        EXPECT_FALSE(std::isnan(v));
}

// Hours are divided by 24, so 21 becomes 0.875, and 30, which would be 1.25, stops at 1. They are
// compared with a tolerance because of that scaling, the squares exactly.
TEST_F(WeatherTest, LightXmlSetsHoursAsDayFractionsAndDistancesSquared)
{
    Weather().LoadLightConfig();
    // Rules out that the file failed to open and the checks below looked at defaults.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "WeatherManager - cannot open:"), 0);
    const WeatherManager& w = Weather();
    EXPECT_FLOAT_EQ(w.m_fLightsOnTime, 21 * HOUR);
    EXPECT_FLOAT_EQ(w.m_fLightsOffTime, 5 * HOUR);
    EXPECT_FLOAT_EQ(w.m_fMoonFadeInStart, 21 * HOUR);
    EXPECT_EQ(w.m_fMoonFadeInFinish, 1.0f); // 30 hours are clamped to the day
    EXPECT_FLOAT_EQ(w.m_fMoonFadeOutStart, 4 * HOUR);
    EXPECT_EQ(w.m_fMinLightConeVisibleDistanceSq, Squared(3000));
    EXPECT_EQ(w.m_fMaxLightConeVisibleDistanceSq, Squared(5000));
    EXPECT_EQ(w.m_fMaxLightVisibleDistanceSq, Squared(60000)); // a negative distance arrives positive
    EXPECT_EQ(w.m_fMinLightVisibleDistanceSq, Squared(2500));
    EXPECT_EQ(w.m_fMaxSpecialLightDistanceSq, Squared(70000));
    EXPECT_EQ(w.m_fFarDistanceLightNearClipSq, Squared(1500));
    EXPECT_EQ(w.m_fFarDistanceLightFarClipSq, Squared(9000));
    EXPECT_EQ(w.m_sShaderName, "NightGlow");
}

// Start, sunrise and the longest period are given in hours and stored as day fractions: 9 hours
// are 0.375, 6 hours 0.25. The fade and dry times of 2 and 6 are not held to the day's range.
TEST_F(WeatherTest, WeatherXmlClampsItsValuesAndMakesTheSoundsItNames)
{
    Weather().LoadWeatherConfig();
    const WeatherManager& w = Weather();
    EXPECT_FLOAT_EQ(w.m_fStartTime, 9 * HOUR);
    // Loading also sets the clock itself to the start time, so a later load would move a running
    // clock back.
    EXPECT_EQ(w.m_fTimeOfDay, w.m_fStartTime);
    EXPECT_FLOAT_EQ(w.m_fSunRiseTime, 6 * HOUR);
    EXPECT_EQ(w.m_fSunSetTime, 1.0f);
    EXPECT_EQ(w.m_fRainIntensity, 1.0f);
    EXPECT_FLOAT_EQ(w.m_fMinIntensity, 0.1f);
    EXPECT_FLOAT_EQ(w.m_fRainProbability, 0.4f);
    EXPECT_EQ(w.m_fStormProbability, 0.0f);
    EXPECT_EQ(w.m_fMinWeatherPeriod, 0.0f);
    EXPECT_FLOAT_EQ(w.m_fMaxWeatherPeriod, 6 * HOUR);
    EXPECT_FLOAT_EQ(w.m_fWeatherSteadiness, 0.9f);
    EXPECT_EQ(w.m_iParticleCount, 1500);
    EXPECT_EQ(w.m_fWeatherBoxSize, 800.0f);
    EXPECT_TRUE(w.m_bDynamicWind);
    EXPECT_EQ(w.m_fMaxWindVelocity, 50.0f);
    EXPECT_EQ(w.m_vWind[0], 5.0f);
    EXPECT_EQ(w.m_vWind[1], -3.0f);
    EXPECT_EQ(w.m_fOvercastRate, 0.25f);
    EXPECT_EQ(w.m_fRainFadeInTime, 2.0f);
    EXPECT_EQ(w.m_fStreetDryTime, 6.0f);
    EXPECT_EQ(w.m_fMaxStormStrength, 1.4f);

    // The missing file leaves its slot empty; the others are silent 'AMBI' loops.
    EXPECT_FALSE(w.m_Sounds[WeatherManager::SOUND_RAIN_INSIDE_APARTMENT]);
    // Loading creates these sounds but starts none of them. Code that uses a slot must allow for
    // an empty one, since a sound whose file is absent is simply left out.
    for (WeatherManager::Sound slot : {WeatherManager::SOUND_RAIN, WeatherManager::SOUND_RAIN_INSIDE_VEHICLE,
                                       WeatherManager::SOUND_STORM, WeatherManager::SOUND_STORM_INDOOR}) {
        const VSoundObject* sound = w.m_Sounds[slot].GetPtr();
        ASSERT_NE(sound, nullptr) << slot;
        EXPECT_EQ(sound->GetGroup(), VSoundManager::GROUP_AMBIENT);
        EXPECT_TRUE(sound->IsLooped());
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_EQ(sound->GetPriority(), 128);
    }
}

// The test's own smart pointers keep the old objects alive after the manager lets them go, so
// IsDisposed can still be asked.
TEST_F(WeatherTest, EverySceneLoadMakesTheSoundsAnewAndTheResetDisposesThem)
{
    Weather().LoadWeatherConfig();
    VSmartPtr<VSoundObject> first = Weather().m_Sounds[WeatherManager::SOUND_RAIN];
    Weather().LoadWeatherConfig();
    EXPECT_TRUE(first->IsDisposed());
    VSmartPtr<VSoundObject> second = Weather().m_Sounds[WeatherManager::SOUND_RAIN];
    // As the first object still exists, its address cannot have been reused, and different
    // pointers really mean a new sound.
    EXPECT_NE(first.GetPtr(), second.GetPtr());
    Weather().ResetSceneState();
    EXPECT_TRUE(second->IsDisposed());
    EXPECT_FALSE(Weather().m_Sounds[WeatherManager::SOUND_RAIN]);
}

// Files that are not there or do not read: the message and the defaults, never a crash.
struct BrokenCase
{
    const char* fixture; // "" for a folder without the files
    // A separate name is needed because the fixture string may be empty, which a test name may not
    // be.
    const char* name;
};

const BrokenCase kBrokenCases[] = {{"", "missing"}, {"truncated", "truncated"}, {"malformed", "malformed"}};

class BrokenConfig : public WeatherTest, public ::testing::WithParamInterface<BrokenCase>
{
protected:
    // The base SetUp runs first; UseFixture then points the configuration at the broken folder, so
    // no file of the usual fixture is read by the test.
    void SetUp() override
    {
        WeatherTest::SetUp();
        UseFixture(GetParam().fixture);
    }
};

// A truncated or malformed file is reported with the same "cannot open" message as a missing one,
// once per load. Nothing read before the error may remain in the fields.
TEST_P(BrokenConfig, LightXmlGivesItsMessageAndTheDefaults)
{
    Weather().LoadLightConfig();
    EXPECT_EQ(
        m_log.CountStartingWith(VMessageLevel::System, "WeatherManager - cannot open: Config\\Light.xml"), 1);
    ExpectLightDefaults(Weather());
    ExpectNoNaN(Weather());
}

// The weather file is read through the string table, so the message carries that name and not the
// manager's.
TEST_P(BrokenConfig, WeatherXmlGivesTheStringTableMessageAndZeroForEveryKey)
{
    Weather().LoadWeatherConfig();
    EXPECT_EQ(
        m_log.CountStartingWith(VMessageLevel::System, "StringTable - cannot open: Config\\Weather.xml"), 1);
    ExpectWeatherZeroes(Weather());
    ExpectNoNaN(Weather());
}

// At this scale each frame is a game minute, and 1500 frames are a little more than the 1440 of a
// day, so the run passes midnight once.
TEST_P(BrokenConfig, ADayOfWeatherOnTheDefaultsStaysANumber)
{
    Weather().LoadLightConfig();
    Weather().LoadWeatherConfig();
    GivePlayer();
    Weather().m_fTimeScale = 7200.0f;
    // Set by hand in place of a scene load, which would read the configuration again and overwrite
    // the probabilities set below.
    Weather().m_bInitialised = true;
    // Zero fade times, an infinite overcast rate and zero periods: every ramp must jump, not divide.
    Weather().m_fRainProbability = 1.0f;
    // Written after loading, because the load has just set the probabilities to zero. At 1.0 the
    // draws are certain to bring rain, so the ramps are really used.
    Weather().m_fStormProbability = 1.0f;
    // The values are checked in every frame, since a bad number could be hidden again by a later
    // clamp. A zero fade time could give infinity from a division, or NaN from zero by zero.
    for (int i = 0; i < 1500; ++i) {
        RunFrames(1);
        for (float v : {Weather().m_fRainFade, Weather().m_fStreetWetness, Weather().m_fStormStrength,
                        Weather().m_fWeatherTransition, Weather().m_fSnowCover, Weather().m_fTimeOfDay})
            ASSERT_FALSE(std::isnan(v) || std::isinf(v)) << "frame " << i;
    }
    EXPECT_EQ(Weather().m_iWeatherState, WeatherManager::WEATHER_RAIN);
    // With a zero fade time the rain is at full strength, never partway.
    EXPECT_EQ(Weather().m_fRainFade, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenConfig, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// The count in the file is the largest 32-bit integer. Loading keeps it as it stands, and the
// limit is applied when the particles are created, so code that reads m_iParticleCount directly
// must expect the unlimited number.
TEST_F(WeatherTest, AParticleCountBeyondTheMostDropsMakesTheMostWithOneWarning)
{
    UseFixture("hostile");
    VSmartPtr<GameApp> spApp = new GameApp();
    g_pGameApp = spApp.GetPtr();
    g_pGameApp->m_Settings.ParticleDetail = 1.0f;
    Weather().LoadWeatherConfig();
    EXPECT_EQ(Weather().m_iParticleCount, 2147483647);
    Weather().CreateRainParticles();
    // Cleared before the assertions: a failing ASSERT leaves the test at once, and the global
    // would then point to an application that spApp has released.
    g_pGameApp = nullptr;
    ASSERT_NE(Weather().GetRainGroup(), nullptr);
    EXPECT_EQ(Weather().GetRainGroup()->GetCapacity(), WeatherManager::MAX_RAIN_PARTICLES);
    // Asserted, not expected, because the next line reads the first message and would otherwise
    // index an empty log.
    ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    EXPECT_NE(m_log.All()[0].text.find("ParticleCount"), std::string::npos) << m_log.All()[0].text;
}

// The two files treat a missing key differently. A light key leaves the field as it was, while a
// weather key sets it to zero.
TEST_F(WeatherTest, MissingLightKeysKeepTheirValuesAndWeatherKeysBecomeZero)
{
    UseFixture("partial");
    // A value set by the test, so that "kept" can be told from "set back to the default".
    Weather().m_fLightsOffTime = 0.3f;
    Weather().LoadLightConfig();
    EXPECT_FLOAT_EQ(Weather().m_fLightsOnTime, 22 * HOUR);
    EXPECT_EQ(Weather().m_fLightsOffTime, 0.3f);
    EXPECT_EQ(Weather().m_fMinLightVisibleDistanceSq, Squared(4000)); // a value that is no number
    EXPECT_EQ(Weather().m_sShaderName, "DeferredGlow");               // an element without a value

    // Set to 0.5 so that the zero after loading proves that the absent key was written. The absent
    // changing time gives an infinite overcast rate, as in a file that cannot be read.
    Weather().m_fStormProbability = 0.5f;
    Weather().LoadWeatherConfig();
    EXPECT_FLOAT_EQ(Weather().m_fStartTime, 7 * HOUR);
    EXPECT_EQ(Weather().m_fRainProbability, 0.5f);
    EXPECT_EQ(Weather().m_fRainFadeInTime, 2.0f);
    EXPECT_EQ(Weather().m_fStormProbability, 0.0f);
    EXPECT_EQ(Weather().m_fRainFadeOutTime, 0.0f);
    EXPECT_TRUE(std::isinf(Weather().m_fOvercastRate));
}

} // namespace
