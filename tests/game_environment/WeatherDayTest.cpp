// The weather in a headless game run: the clock runs by the world's time scale, and a day at a
// high time scale switches the night lights at Light.xml's hours, brings rain that fades in and
// out, wets and dries the streets, and plays the rain as loud as it falls.
#include "WeatherTestSupport.h"
#include "engine/base/VRandom.h"
#include "engine/core/VisSky_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VTimeOfDay.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/environment/WeatherManager.h"
#include "game/population/Player.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float MINUTE = WeatherManager::GAME_MINUTE;
constexpr float HOUR = WeatherManager::GAME_HOUR;

class WeatherDayTest : public GameFixture
{
protected:
    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        // Before the managers start: the weather draws its first period as it initialises.
        VRandom::Seed(20240611);
        GameFixture::SetUp();
    }

    // A folder of tests/fixtures/weather in front of the test's world and the data set.
    static void UseFixture(const char* szName)
    {
        VFileManager& files = VFileManager::Instance();
        const std::vector<std::string> directories = files.GetDataDirectories();
        files.RemoveAllDataDirectories();
        files.AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/weather/" + szName);
        for (const std::string& directory : directories)
            files.AddDataDirectory(directory);
    }

    void StartWorld()
    {
        ProvideWorldScene();
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(GameManager::Instance().m_bGameRunning);
    }

    static void RunFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            g_pGameApp->Run();
    }

    static WeatherManager& Weather() { return WeatherManager::Instance(); }
    static VSoundObject* RainSound() { return Weather().m_Sounds[WeatherManager::SOUND_RAIN].GetPtr(); }
};

TEST_F(WeatherDayTest, AHeadlessGameRunAdvancesTheClockByTheTimeScale)
{
    StartWorld(); // the data set: TimeScale 10, StartTime 8
    ASSERT_TRUE(Weather().m_bInitialised);
    EXPECT_EQ(Weather().m_fTimeScale, 10.0f);
    const float start = Weather().m_fTimeOfDay;
    EXPECT_FLOAT_EQ(start, 8 * HOUR);
    RunFrames(60 * 60 + 30); // a minute of real time and a half second: ten game minutes
    EXPECT_EQ(Weather().m_fTimeOfDay, AfterSteps(start, 10));
    EXPECT_EQ(Weather().GetClockString().substr(0, 4), "08:1");
    EXPECT_EQ(VDeferredRenderer::GetRendererNode().GetTimeOfDay()->GetTime(), Weather().m_fTimeOfDay);
}

TEST_F(WeatherDayTest, TheSceneLoadGivesTheWeatherTheGraphicsSettingsShadowRangeAndTheUsersVolumes)
{
    StartWorld(); // Settings.xml: ShadowMapDetail 2, AmbientVolume 80, EffectsVolume 80, ...
    EXPECT_EQ(Weather().m_fShadowRange, 3500.0f);
    VSoundManager& sounds = VSoundManager::Instance();
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(VSoundManager::GROUP_AMBIENT), 0.8f);
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(VSoundManager::GROUP_EFFECTS), 0.8f);
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(VSoundManager::GROUP_MUSIC), 0.6f);
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(VSoundManager::GROUP_VOICE), 0.8f);
    ASSERT_NE(VisSky_cl::GetActiveSky(), nullptr);
    EXPECT_EQ(VisSky_cl::GetActiveSky()->GetLayerCount(), 8);
}

struct VolumeCase
{
    int ambient, effects, music, voice;
};

class SoundVolumes : public WeatherDayTest, public ::testing::WithParamInterface<VolumeCase>
{
};

TEST_P(SoundVolumes, EachGroupGetsItsSettingAsAHundredth)
{
    const VolumeCase& c = GetParam();
    GameSettings& settings = g_pGameApp->m_Settings;
    settings.AmbientVolume = c.ambient;
    settings.EffectsVolume = c.effects;
    settings.MusicVolume = c.music;
    settings.VoiceVolume = c.voice;
    ApplySoundVolumes();
    VSoundManager& sounds = VSoundManager::Instance();
    const auto expected = [](int percent) { return std::clamp(percent * 0.01f, 0.0f, 1.0f); };
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(VSoundManager::GROUP_AMBIENT), expected(c.ambient));
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(VSoundManager::GROUP_EFFECTS), expected(c.effects));
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(VSoundManager::GROUP_MUSIC), expected(c.music));
    EXPECT_FLOAT_EQ(sounds.GetGroupVolume(VSoundManager::GROUP_VOICE), expected(c.voice));
}

INSTANTIATE_TEST_SUITE_P(Settings, SoundVolumes,
                         ::testing::Values(VolumeCase{100, 50, 25, 0}, VolumeCase{0, 0, 0, 0},
                                           VolumeCase{150, -20, 100, 1}));

TEST_F(WeatherDayTest, PausingTheGamePausesTheSoundGroupsAndTheRainWaitsForTheResume)
{
    UseFixture("day");
    StartWorld();
    RunFrames(1);
    Weather().m_bRandomWeather = false;
    Weather().m_iWeatherState = WeatherManager::WEATHER_RAIN;
    RunFrames(60);
    ASSERT_EQ(Weather().m_fRainFade, 1.0f);
    ASSERT_TRUE(RainSound());
    EXPECT_TRUE(RainSound()->IsPlaying());

    GameManager::Instance().Pause(true);
    EXPECT_TRUE(VSoundManager::Instance().AreAllGroupsPaused());
    RunFrames(2);
    EXPECT_FALSE(RainSound()->IsPlaying()); // no ambience while paused
    const float clock = Weather().m_fTimeOfDay;
    RunFrames(30);
    EXPECT_EQ(Weather().m_fTimeOfDay, clock);

    GameManager::Instance().Resume();
    EXPECT_FALSE(VSoundManager::Instance().IsGroupPaused(VSoundManager::GROUP_AMBIENT));
    RunFrames(1);
    EXPECT_TRUE(RainSound()->IsPlaying());

    GameManager::Instance().Pause(false); // a pause that keeps the sounds
    EXPECT_FALSE(VSoundManager::Instance().AreAllGroupsPaused());
    GameManager::Instance().Resume();
}

// One day of frames, and what the weather did in it.
struct DayRecord
{
    int lightsOnAt = -1, lightsOffAt = -1;     // the minute of the day of each switch
    float lightsOnTime = 0, lightsOffTime = 0; // the clock at the switch
    int changes = 0;
    bool rained = false, rainFullyIn = false, rainFadedOut = false;
    bool streetsWet = false, streetsDried = false;
    int soundChecks = 0;
};

TEST_F(WeatherDayTest, ADayAtAHighTimeScaleSwitchesTheLightsAndBringsRainThatFadesAndDries)
{
    UseFixture("day"); // TimeScale 7200: a game minute every frame
    StartWorld();
    ASSERT_EQ(Weather().m_fTimeScale, 7200.0f);
    ASSERT_TRUE(RainSound());
    const float lightsOn = 19.5f * HOUR, lightsOff = 6.25f * HOUR;
    const float ambient = VSoundManager::Instance().GetGroupVolume(VSoundManager::GROUP_AMBIENT);
    const float exterior = GameManager::Instance().m_pPlayer->m_fOutsideFactor;

    DayRecord day;
    bool wasOn = Weather().m_bLightsOn;
    float lastChange = Weather().m_fLastWeatherChange;
    float wetPeak = 0.0f;
    for (int frame = 0; frame < 1500; ++frame) {
        RunFrames(1);
        const WeatherManager& w = Weather();
        if (w.m_bLightsOn != wasOn) {
            (w.m_bLightsOn ? day.lightsOnTime : day.lightsOffTime) = w.m_fTimeOfDay;
            (w.m_bLightsOn ? day.lightsOnAt : day.lightsOffAt) = frame;
            wasOn = w.m_bLightsOn;
        }
        day.changes += w.m_fLastWeatherChange != lastChange;
        lastChange = w.m_fLastWeatherChange;
        day.rained |= w.m_iWeatherState == WeatherManager::WEATHER_RAIN;
        day.rainFullyIn |= w.m_fRainFade == 1.0f;
        day.rainFadedOut |= day.rainFullyIn && w.m_fRainFade == 0.0f;
        wetPeak = std::max(wetPeak, w.m_fStreetWetness);
        day.streetsWet |= w.m_fStreetWetness == 1.0f;
        day.streetsDried |= day.streetsWet && w.m_fStreetWetness < wetPeak && w.m_fStreetWetness == 0.0f;
        // The rain is as loud as it falls, and silent without it.
        if (w.m_fRainFade > 0.0f) {
            ASSERT_TRUE(RainSound()->IsPlaying()) << "frame " << frame;
            ASSERT_FLOAT_EQ(RainSound()->GetVolume(), std::min(1.0f, w.m_fRainFade * ambient * exterior))
                << "frame " << frame;
            ++day.soundChecks;
        } else {
            ASSERT_FALSE(RainSound()->IsPlaying()) << "frame " << frame;
        }
        for (float v : {w.m_fRainFade, w.m_fStreetWetness, w.m_fStormStrength, w.m_fWeatherTransition})
            ASSERT_FALSE(std::isnan(v)) << "frame " << frame;
    }

    // Lights on at 19:30 and off at 06:15, the first minute at or after each.
    ASSERT_GE(day.lightsOnAt, 0);
    ASSERT_GE(day.lightsOffAt, 0);
    EXPECT_GE(day.lightsOnTime, lightsOn);
    EXPECT_LT(day.lightsOnTime, lightsOn + 1.5f * MINUTE);
    EXPECT_GE(day.lightsOffTime, lightsOff);
    EXPECT_LT(day.lightsOffTime, lightsOff + 1.5f * MINUTE);
    EXPECT_LT(day.lightsOnAt, day.lightsOffAt);

    EXPECT_GE(day.changes, 1);
    EXPECT_TRUE(day.rained);
    EXPECT_TRUE(day.rainFullyIn);
    EXPECT_TRUE(day.rainFadedOut);
    EXPECT_TRUE(day.streetsWet);
    EXPECT_TRUE(day.streetsDried);
    EXPECT_GT(day.soundChecks, 0);
}

} // namespace
