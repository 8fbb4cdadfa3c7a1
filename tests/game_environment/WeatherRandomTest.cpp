// The random weather: its draws come from the engine's seeded generator, so one seed gives one
// sequence of weather; the change rules; and the fades of rain, wet streets, snow and storm,
// including the ramps whose time or target is zero.
#include "WeatherTestSupport.h"

#include <vector>

namespace {

// Steps the weather manager frame by frame while the tests write its fields directly and read them
// back. Times of day are fractions of a day that wrap at 1.0. SetUp freezes the clock, so a test
// that wants a change moves the clock itself, often through DueForAChange, and then runs a frame
// to have the weather drawn. The tests of the ramps switch the random draws off, since a change in
// the middle would move the state under them, and count 60 frames as one second.
constexpr float MINUTE = WeatherManager::GAME_MINUTE;
constexpr float HOUR = WeatherManager::GAME_HOUR;

// The weather alone, stepped by hand: the clock stands still unless a test moves it.
class RandomWeather : public WeatherTest
{
protected:
    // The values go in after the base setup, because an Init of the manager sets the weather
    // periods itself and would overwrite them.
    void SetUp() override
    {
        WeatherTest::SetUp();
        WeatherManager& w = Weather();
        w.m_fTimeScale = 0.0f;
        // An infinite rate clouds the sky over within one frame, so rain need not wait for it.
        // Tests of the sky's own ramp put a finite rate here.
        w.m_fOvercastRate = INFINITY;
        w.m_fWeatherSteadiness = 0.0f;
        w.m_fMinWeatherPeriod = 0.0f;
        w.m_fMaxWeatherPeriod = 4 * HOUR;
        w.m_fWeatherPeriod = HOUR;
        // One second for a full fade means a sixtieth per frame, so 30 frames move a fade by 0.5.
        w.m_fRainFadeInTime = w.m_fRainFadeOutTime = 1.0f;
        w.m_fStreetWetTime = w.m_fStreetDryTime = 1.0f;
    }

    // Moves the clock past the period so that the next frame changes the weather.
    void DueForAChange()
    {
        // The extra minute is needed because a change comes when more than the period has passed,
        // not at the exact period.
        const float due = Weather().m_fLastWeatherChange + Weather().m_fWeatherPeriod + MINUTE;
        // Wraps past midnight: a change at 23:30 with a period of one hour is due at 24:31, which
        // becomes 00:31. One subtraction is enough, as the last change lies below 1.0 and the
        // periods here are a few hours.
        Weather().m_fTimeOfDay = due >= 1.0f ? due - 1.0f : due;
    }

    // What one change drew. The comparison is exact, floats included, since the same draws must
    // give the same bits. Sequence fills the fields by position, so their order matters there.
    struct Change
    {
        int state;
        float intensity;
        int storm;
        float period;
        bool operator==(const Change&) const = default;
    };

    // Twenty changes from a fresh manager seeded with the seed.
    std::vector<Change> Sequence(unsigned seed)
    {
        // Seeding comes before Init because Init already takes a draw. The settings follow Init so
        // that it can't replace them.
        VRandom::Seed(seed);
        Weather().Init();
        Weather().m_fRainProbability = 0.5f;
        Weather().m_fStormProbability = 0.5f;
        Weather().m_fWeatherSteadiness = 0.5f;
        Weather().m_fMaxWeatherPeriod = 4 * HOUR;
        std::vector<Change> changes;
        float t = 0.0f;
        while (changes.size() < 20) {
            // Ten-minute steps notice a change up to ten minutes late, but equally late in each
            // run, so sequences stay comparable.
            t += 10 * MINUTE;
            if (t >= 1.0f)
                t -= 1.0f;
            Weather().m_fTimeOfDay = t;
            // A change is recognised by its time stamp, not by the state, because rain can follow
            // rain. The periods are far shorter than a day, so two changes in a row can't carry
            // the same stamp.
            const float last = Weather().m_fLastWeatherChange;
            RunFrames(1);
            if (Weather().m_fLastWeatherChange != last)
                changes.push_back({Weather().m_iWeatherState, Weather().m_fRainIntensity,
                                   Weather().m_iStormFlags, Weather().m_fWeatherPeriod});
        }
        Weather().DeInit();
        return changes;
    }
};

TEST_F(RandomWeather, OneSeedGivesOneSequenceOfWeather)
{
    // Sequence pairs its own Init and DeInit, so the manager goes down before the first run and is
    // started again at the end.
    Weather().DeInit();
    const std::vector<Change> first = Sequence(7);
    EXPECT_EQ(Sequence(7), first);
    // Another seed has to differ in at least one field of the twenty changes, not in all of them.
    EXPECT_NE(Sequence(8), first);
    Weather().Init();
}

TEST_F(RandomWeather, TheDrawsComeFromTheEnginesGenerator)
{
    // The first draw of the initialisation sets the shortest period: half an hour plus up to one.
    VRandom::Seed(99);
    // Reads the value that Init is about to draw. The second seeding rewinds the generator so that
    // Init gets the same one.
    const float firstDraw = VRandom::RandFloat();
    VRandom::Seed(99);
    Weather().Init();
    // A draw of 0.5 gives 30 + 30 minutes, a shortest period of one hour. The starting period is
    // the middle of the bounds, then (1 + 4) / 2 = 2.5 hours.
    EXPECT_FLOAT_EQ(Weather().m_fMinWeatherPeriod, 30 * MINUTE + firstDraw * HOUR);
    EXPECT_FLOAT_EQ(Weather().m_fWeatherPeriod, (Weather().m_fMinWeatherPeriod + 4 * HOUR) / 2);
    EXPECT_EQ(Weather().m_fMaxWeatherPeriod, 4 * HOUR);
}

TEST_F(RandomWeather, NothingChangesBeforeThePeriodHasPassed)
{
    // With rain certain, a change that came too early would show up as rain.
    Weather().m_fRainProbability = 1.0f;
    Weather().m_fTimeOfDay = Weather().m_fWeatherPeriod; // elapsed equals the period: not more
    RunFrames(10);
    EXPECT_EQ(Weather().m_iWeatherState, WeatherManager::WEATHER_SUNSHINE);
    EXPECT_EQ(Weather().m_fLastWeatherChange, 0.0f);
}

TEST_F(RandomWeather, ThePeriodCountsAcrossMidnight)
{
    Weather().m_fRainProbability = 1.0f;
    // The last change is at 23:50. At 00:30 the plain difference is negative, so the elapsed time
    // needs a day added to give forty minutes. At 00:51 it is 61 minutes, just over the hour.
    Weather().m_fLastWeatherChange = 1.0f - 10 * MINUTE;
    Weather().m_fTimeOfDay = 30 * MINUTE; // forty minutes later, under the hour
    RunFrames(1);
    EXPECT_EQ(Weather().m_iWeatherState, WeatherManager::WEATHER_SUNSHINE);
    Weather().m_fTimeOfDay = 51 * MINUTE;
    RunFrames(1);
    EXPECT_EQ(Weather().m_iWeatherState, WeatherManager::WEATHER_RAIN);
}

TEST_F(RandomWeather, WithCertainRainAndNoStormEveryChangeIsRainAndAStormCalms)
{
    Weather().m_fRainProbability = 1.0f;
    Weather().m_fStormProbability = 0.0f;
    // The storm starts out running, so the first change has to clear the flag, and the later ones
    // must not raise it again.
    Weather().m_iStormFlags = WeatherManager::STORM_RUNNING;
    for (int i = 0; i < 10; ++i) {
        DueForAChange();
        RunFrames(1);
        EXPECT_EQ(Weather().m_iWeatherState, WeatherManager::WEATHER_RAIN);
        EXPECT_EQ(Weather().m_iStormFlags, 0);
    }
}

TEST_F(RandomWeather, RainDrawnWhileItRainsKeepsTheFadeAndTheWetness)
{
    Weather().m_fRainProbability = 1.0f;
    Weather().m_iWeatherState = WeatherManager::WEATHER_RAIN;
    Weather().m_fWeatherTransition = 1.0f;
    Weather().m_fRainFade = 0.6f;
    Weather().m_fStreetWetness = 0.4f;
    // Such long ramps add next to nothing in one frame, so a visible move of either value could
    // only come from the change restarting it.
    Weather().m_fRainFadeInTime = Weather().m_fStreetWetTime = 1e9f;
    DueForAChange();
    RunFrames(1);
    EXPECT_NEAR(Weather().m_fRainFade, 0.6f, 1e-6f);
    EXPECT_NEAR(Weather().m_fStreetWetness, 0.4f, 1e-6f);
}

TEST_F(RandomWeather, TheIntensityNeverFallsBelowTheMinimumEvenInSunshine)
{
    Weather().m_fMinIntensity = 0.3f;
    // Starts below the minimum, so the change to sunshine itself has to lift the intensity to
    // exactly 0.3.
    Weather().m_fRainIntensity = 0.1f;
    Weather().m_fRainProbability = 0.0f;
    DueForAChange();
    RunFrames(1);
    EXPECT_EQ(Weather().m_iWeatherState, WeatherManager::WEATHER_SUNSHINE);
    EXPECT_EQ(Weather().m_fRainIntensity, 0.3f);
    Weather().m_fRainProbability = 1.0f;
    for (int i = 0; i < 20; ++i) {
        DueForAChange();
        RunFrames(1);
        EXPECT_GE(Weather().m_fRainIntensity, 0.3f);
    }
}

TEST_F(RandomWeather, APeriodOutsideItsBoundsStaysUntilADriftLandsInside)
{
    Weather().m_fMinWeatherPeriod = 3 * HOUR;
    Weather().m_fMaxWeatherPeriod = 3.5f * HOUR;
    Weather().m_fWeatherPeriod = HOUR;
    // Any drift of at most an hour from one hour stays below three hours: never applied.
    for (int i = 0; i < 10; ++i) {
        DueForAChange();
        RunFrames(1);
        EXPECT_EQ(Weather().m_fWeatherPeriod, HOUR);
    }
    // With the bounds at 0 and 4 hours, a drift of less than an hour either way from one hour
    // lands inside, so the first change must already move the period.
    Weather().m_fMinWeatherPeriod = 0.0f;
    Weather().m_fMaxWeatherPeriod = 4 * HOUR;
    std::vector<float> periods;
    for (int i = 0; i < 10; ++i) {
        DueForAChange();
        RunFrames(1);
        periods.push_back(Weather().m_fWeatherPeriod);
        EXPECT_GT(Weather().m_fWeatherPeriod, 0.0f);
        EXPECT_LT(Weather().m_fWeatherPeriod, 4 * HOUR);
    }
    EXPECT_NE(periods.front(), HOUR);
}

TEST_F(RandomWeather, ADynamicWindIsDrawnWithinTheMaximum)
{
    Weather().m_bDynamicWind = true;
    Weather().m_fMaxWindVelocity = 50.0f;
    for (int i = 0; i < 10; ++i) {
        DueForAChange();
        RunFrames(1);
        // The maximum holds for each horizontal axis by itself, not for the length: 50 on both
        // would be a wind of about 70.7.
        EXPECT_LE(std::fabs(Weather().m_vWind[0]), 50.0f);
        EXPECT_LE(std::fabs(Weather().m_vWind[1]), 50.0f);
        EXPECT_EQ(Weather().m_vWind[2], 0.0f);
    }
}

TEST_F(RandomWeather, RainWaitsForAFullyOvercastSkyAndThenFadesAndWets)
{
    Weather().m_iWeatherState = WeatherManager::WEATHER_RAIN;
    Weather().m_bRandomWeather = false;
    Weather().m_fOvercastRate = 1.0f / 0.5f; // half a second to cloud over
    // At 2 per second, 29 frames bring the transition to about 0.97. Rain must not have begun yet,
    // and two more frames complete the sky.
    RunFrames(29);
    EXPECT_LT(Weather().m_fWeatherTransition, 1.0f);
    EXPECT_EQ(Weather().m_fRainFade, 0.0f);
    RunFrames(2);
    EXPECT_EQ(Weather().m_fWeatherTransition, 1.0f);
    RunFrames(30);
    // The wide tolerance covers the few frames by which the fade may start before this count of
    // 30.
    EXPECT_NEAR(Weather().m_fRainFade, 0.5f, 0.05f);
    EXPECT_NEAR(Weather().m_fStreetWetness, 0.5f, 0.05f);
    RunFrames(40);
    EXPECT_EQ(Weather().m_fRainFade, 1.0f);
    EXPECT_EQ(Weather().m_fStreetWetness, 1.0f);
}

TEST_F(RandomWeather, SunshineFadesTheRainOutDriesTheStreetsAndOnlyThenClearsTheSky)
{
    Weather().m_bRandomWeather = false;
    Weather().m_fOvercastRate = 1.0f;
    Weather().m_fWeatherTransition = 1.0f;
    Weather().m_fRainFade = 1.0f;
    Weather().m_fStreetWetness = 1.0f;
    Weather().m_fStreetDryTime = 2.0f;
    RunFrames(30);
    EXPECT_NEAR(Weather().m_fRainFade, 0.5f, 0.02f);
    // The sky waits for the rain, not for the streets: by these rates they are still about a
    // quarter wet when it starts to clear.
    EXPECT_EQ(Weather().m_fWeatherTransition, 1.0f); // still raining a little: the sky stays grey
    EXPECT_NEAR(Weather().m_fStreetWetness, 0.75f, 0.02f);
    // Frame 61 leaves one frame for rounding before the exact comparison with zero.
    RunFrames(31);
    EXPECT_EQ(Weather().m_fRainFade, 0.0f);
    RunFrames(30);
    EXPECT_LT(Weather().m_fWeatherTransition, 1.0f);
    RunFrames(60);
    EXPECT_EQ(Weather().m_fStreetWetness, 0.0f);
}

TEST_F(RandomWeather, ZeroFadeTimesJumpToTheirBoundsInOneFrame)
{
    Weather().m_bRandomWeather = false;
    Weather().m_fRainFadeInTime = Weather().m_fStreetWetTime = 0.0f;
    // A rate divided out of these times would be infinite or point the wrong way, so zero and
    // negative times both have to mean a jump.
    Weather().m_fRainFadeOutTime = Weather().m_fStreetDryTime = -3.0f;
    Weather().m_iWeatherState = WeatherManager::WEATHER_RAIN;
    Weather().m_fWeatherTransition = 1.0f; // the sky is grey already
    RunFrames(1);
    EXPECT_EQ(Weather().m_fRainFade, 1.0f);
    EXPECT_EQ(Weather().m_fStreetWetness, 1.0f);
    Weather().m_iWeatherState = WeatherManager::WEATHER_SUNSHINE;
    RunFrames(1);
    EXPECT_EQ(Weather().m_fRainFade, 0.0f);
    EXPECT_EQ(Weather().m_fStreetWetness, 0.0f);
}

TEST_F(RandomWeather, AStormRampsUpToItsTargetAndCalmsBackToOne)
{
    Weather().m_bRandomWeather = false;
    Weather().m_iStormFlags = WeatherManager::STORM_RUNNING;
    Weather().m_fStormTime = 2.0f;
    Weather().m_fStormTarget = 1.5f;
    // The rate is target over time, 1.5 / 2, not the distance from 1 over time. Half a second
    // gives 1 + 0.375. The next half would reach 1.75 and is held at 1.5.
    RunFrames(30); // +0.75 per second
    EXPECT_NEAR(Weather().m_fStormStrength, 1.375f, 1e-3f);
    RunFrames(30);
    EXPECT_EQ(Weather().m_fStormStrength, 1.5f);
    Weather().m_iStormFlags = 0;
    RunFrames(30);
    // Calming uses the same rate, 1.5 - 0.375 = 1.125, and then stops at 1, the calm strength, not
    // at zero.
    EXPECT_NEAR(Weather().m_fStormStrength, 1.125f, 1e-3f);
    RunFrames(30);
    EXPECT_EQ(Weather().m_fStormStrength, 1.0f);
}

struct StormCase
{
    const char* name;
    float time, target;
};

const StormCase kInstantStorms[] = {{"zero_time", 0.0f, 1.5f}, {"negative_time", -1.0f, 1.5f}};

class InstantStorm : public RandomWeather, public ::testing::WithParamInterface<StormCase>
{
};

TEST_P(InstantStorm, AStormWithoutTimeJumpsToItsBounds)
{
    Weather().m_bRandomWeather = false;
    Weather().m_iStormFlags = WeatherManager::STORM_RUNNING;
    Weather().m_fStormTime = GetParam().time;
    Weather().m_fStormTarget = GetParam().target;
    // One frame has to suffice in each direction, however short it is.
    RunFrames(1);
    EXPECT_EQ(Weather().m_fStormStrength, GetParam().target);
    Weather().m_iStormFlags = 0;
    RunFrames(1);
    EXPECT_EQ(Weather().m_fStormStrength, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Storms, InstantStorm, ::testing::ValuesIn(kInstantStorms),
                         [](const ::testing::TestParamInfo<StormCase>& info) { return info.param.name; });

TEST_F(RandomWeather, AStormLeftWithoutATargetCalmsAtOnce)
{
    Weather().m_bRandomWeather = false;
    Weather().m_fStormStrength = 1.4f;
    Weather().m_fStormTime = 5.0f;
    // Target over time is 0 / 5 here, a rate that would leave the strength at 1.4 for good, so a
    // missing target has to count as an immediate calm.
    Weather().m_fStormTarget = 0.0f;
    RunFrames(1);
    EXPECT_EQ(Weather().m_fStormStrength, 1.0f);
}

TEST_F(RandomWeather, SnowCoversTheGroundKeepsTheStormAndMeltsInSunshine)
{
    Weather().m_bRandomWeather = false;
    Weather().m_iWeatherState = WeatherManager::WEATHER_SNOW;
    Weather().m_fRainIntensity = 1.0f;
    Weather().m_fStormStrength = 1.3f;
    RunFrames(600); // 10 s at 0.03 per second
    EXPECT_NEAR(Weather().m_fSnowCover, 0.3f, 1e-3f);
    // No storm is running, yet the strength stays: snow holds it where sunshine would bring it
    // back to 1.
    EXPECT_EQ(Weather().m_fStormStrength, 1.3f);
    Weather().m_iWeatherState = WeatherManager::WEATHER_SUNSHINE;
    // A hundred seconds are ample for the melt, and the cover must stop at exactly zero.
    RunFrames(6000);
    EXPECT_EQ(Weather().m_fSnowCover, 0.0f);
}

} // namespace
