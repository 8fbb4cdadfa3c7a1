// The rain and storm ambience: each loop's volume from the rain fade, the ambient group and where
// the player is, kept in [0, 1]; a storm without a target at full share; silence without rain.
#include "WeatherTestSupport.h"

#include "engine/sound/VSoundObject.h"

namespace {

// The base SetUp brings the weather up on the "valid" fixture. This class then swaps in "day",
// reloads the configuration and registers the player, so a test starts with all five slots filled
// and a listener in place.
class RainSounds : public WeatherTest
{
protected:
    void SetUp() override
    {
        WeatherTest::SetUp();
        // Must follow the base SetUp, which selects "valid" itself and would otherwise replace
        // this choice.
        UseFixture("day"); // every one of the five sounds exists there
        Weather().LoadWeatherConfig();
        GivePlayer();
    }
    VSoundObject* Sound(WeatherManager::Sound slot) { return Weather().m_Sounds[slot].GetPtr(); }
    // What the three rain loops are given: their volume, or -1 while stopped.
    float Heard(WeatherManager::Sound slot)
    {
        // The slot has to hold a sound, because the pointer is used without a check.
        VSoundObject* sound = Sound(slot);
        // Volumes stay in [0, 1], so -1 cannot be mistaken for a loop that plays at volume 0.
        return sound->IsPlaying() ? sound->GetVolume() : -1.0f;
    }
};

struct RainCase
{
    const char* name;
    float fade, ambient, exterior, interior;
    // In the rows below, 0 goes with the apartment loop, 1 with the vehicle loop and 2 with
    // neither.
    int kind;
    float outside, vehicle, apartment; // -1: stopped
};

// A volume is fade * ambient * level, with the level clamped to [0, 1], and a loop whose result is
// 0 is stopped rather than played silently. On foot that gives 0.5 * 0.8 * 1.0 = 0.4 outside;
// indoors it gives 1.0 * 0.5 * 0.6 = 0.3 for the apartment. An exterior level of 3.0 counts as
// 1.0, and an interior level of -1.0 stops the indoor loop.
const RainCase kRainCases[] = {
    {"on_foot", 0.5f, 0.8f, 1.0f, 0.0f, 0, 0.4f, -1, -1},
    {"in_a_vehicle", 1.0f, 1.0f, 0.2f, 1.0f, 1, 0.2f, 1.0f, -1},
    {"indoors", 1.0f, 0.5f, 0.0f, 0.6f, 0, -1, -1, 0.3f},
    {"other_indoor_kind", 1.0f, 1.0f, 0.5f, 1.0f, 2, 0.5f, -1, -1},
    {"levels_out_of_range", 1.0f, 1.0f, 3.0f, -1.0f, 0, 1.0f, -1, -1},
    {"no_rain", 0.0f, 1.0f, 1.0f, 1.0f, 1, -1, -1, -1},
};

class RainVolumes : public RainSounds, public ::testing::WithParamInterface<RainCase>
{
};

TEST_P(RainVolumes, EachLoopIsAsLoudAsTheRainWhereThePlayerIs)
{
    const RainCase& c = GetParam();
    // The change does not reach the next test, since the base SetUp puts the ambient group back to
    // 1.0.
    VSoundManager::Instance().SetGroupVolume(VSoundManager::GROUP_AMBIENT, c.ambient);
    m_player.m_fOutsideFactor = c.exterior;
    m_player.m_fInsideWeight = c.interior;
    m_player.m_eInsideType = c.kind;
    Weather().m_fRainFade = c.fade;
    Weather().UpdateRainSounds();
    EXPECT_FLOAT_EQ(Heard(WeatherManager::SOUND_RAIN), c.outside);
    EXPECT_FLOAT_EQ(Heard(WeatherManager::SOUND_RAIN_INSIDE_VEHICLE), c.vehicle);
    EXPECT_FLOAT_EQ(Heard(WeatherManager::SOUND_RAIN_INSIDE_APARTMENT), c.apartment);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Places, RainVolumes, ::testing::ValuesIn(kRainCases),
                         [](const ::testing::TestParamInfo<RainCase>& info) { return info.param.name; });

TEST_F(RainSounds, TheRainStopsAsSoonAsItHasFadedOut)
{
    Weather().m_fRainFade = 0.3f;
    Weather().UpdateRainSounds();
    // Shows that the loop had started; without this the last check would also pass for rain that
    // never played.
    EXPECT_TRUE(Sound(WeatherManager::SOUND_RAIN)->IsPlaying());
    Weather().m_fRainFade = 0.0f;
    Weather().UpdateRainSounds();
    EXPECT_FALSE(Sound(WeatherManager::SOUND_RAIN)->IsPlaying());
}

struct StormCase
{
    const char* name;
    float strength, target;
    float outside; // -1: stopped
};

// The share is strength / target, held to at most 1: 1.2 / 1.5 = 0.8, while 1.4 / 1.1 is about
// 1.27 and becomes 1.0. A strength of 1.0 is calm and stops the storm, although 1.0 / 1.5 would
// still give a share of 0.67.
const StormCase kStormCases[] = {
    {"rising", 1.2f, 1.5f, 0.8f},
    {"at_its_target", 1.5f, 1.5f, 1.0f},
    {"no_target", 1.4f, 0.0f, 1.0f},       // full share instead of a division by zero
    {"past_its_target", 1.4f, 1.1f, 1.0f}, // kept in range
    {"calm", 1.0f, 1.5f, -1},
};

class StormVolumes : public RainSounds, public ::testing::WithParamInterface<StormCase>
{
};

TEST_P(StormVolumes, TheStormIsAsLoudAsTheShareOfItsTargetReached)
{
    const StormCase& c = GetParam();
    // Full level outside and half inside, so the indoor storm is expected at half the outdoor
    // volume, 0.4 for the "rising" row.
    m_player.m_fOutsideFactor = 1.0f;
    m_player.m_fInsideWeight = 0.5f;
    Weather().m_fStormStrength = c.strength;
    Weather().m_fStormTarget = c.target;
    Weather().UpdateRainSounds();
    VSoundObject* storm = Sound(WeatherManager::SOUND_STORM);
    VSoundObject* indoor = Sound(WeatherManager::SOUND_STORM_INDOOR);
    // Here -1 is a marker and not a volume, so the case ends before the volume comparisons.
    if (c.outside < 0.0f) {
        EXPECT_FALSE(storm->IsPlaying());
        EXPECT_FALSE(indoor->IsPlaying());
        return;
    }
    EXPECT_TRUE(storm->IsPlaying());
    EXPECT_FLOAT_EQ(storm->GetVolume(), c.outside);
    EXPECT_FLOAT_EQ(indoor->GetVolume(), c.outside * 0.5f);
    EXPECT_FALSE(std::isnan(storm->GetVolume()));
}

INSTANTIATE_TEST_SUITE_P(Storms, StormVolumes, ::testing::ValuesIn(kStormCases),
                         [](const ::testing::TestParamInfo<StormCase>& info) { return info.param.name; });

TEST_F(RainSounds, WhileTheGroupsArePausedTheRainStopsAndTheStormPlaysOnSilently)
{
    Weather().m_fRainFade = 1.0f;
    Weather().m_fStormStrength = 1.5f;
    Weather().m_fStormTarget = 1.5f;
    Weather().UpdateRainSounds();
    ASSERT_TRUE(Sound(WeatherManager::SOUND_RAIN)->IsPlaying());
    VSoundManager::Instance().PauseAllGroups(true);
    Weather().UpdateRainSounds();
    EXPECT_FALSE(Sound(WeatherManager::SOUND_RAIN)->IsPlaying());
    EXPECT_TRUE(Sound(WeatherManager::SOUND_STORM)->IsPlaying());
    EXPECT_EQ(Sound(WeatherManager::SOUND_STORM)->GetVolume(), 0.0f);
    VSoundManager::Instance().PauseAllGroups(false);
    // Lifting the pause does not restart the rain by itself in this test; the next update does,
    // from the unchanged fade.
    Weather().UpdateRainSounds();
    EXPECT_TRUE(Sound(WeatherManager::SOUND_RAIN)->IsPlaying());
}

TEST_F(RainSounds, WithoutAPlayerNothingIsHeard)
{
    // Undoes the GivePlayer call of SetUp, while rain and storm are both set strong enough to be
    // heard by a player.
    GameManager::Instance().m_pPlayer = nullptr;
    Weather().m_fRainFade = 1.0f;
    Weather().m_fStormStrength = 1.5f;
    Weather().UpdateRainSounds();
    for (const VSmartPtr<VSoundObject>& sound : Weather().m_Sounds)
        EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(RainSounds, ASoundThatCouldNotBeMadeIsPassedOver)
{
    UseFixture("valid"); // its apartment sound names a file that is not there
    Weather().LoadWeatherConfig();
    // SetUp had filled this slot from "day", so this also shows that the reload emptied it.
    ASSERT_FALSE(Weather().m_Sounds[WeatherManager::SOUND_RAIN_INSIDE_APARTMENT]);
    // Kind 0 at full weight calls for the apartment loop, the one that is missing; the update must
    // get past the empty slot and still start the outdoor rain.
    m_player.m_eInsideType = 0;
    m_player.m_fInsideWeight = 1.0f;
    Weather().m_fRainFade = 1.0f;
    Weather().UpdateRainSounds();
    EXPECT_TRUE(Sound(WeatherManager::SOUND_RAIN)->IsPlaying());
}

} // namespace
