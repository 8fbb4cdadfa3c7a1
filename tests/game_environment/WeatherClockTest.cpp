// The game clock: the texts the HUD and the timetables show, the day phases the voices pick
// from, the time scale, and the one-minute steps that the engine timer drives.
#include "WeatherTestSupport.h"

#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Mission.h"

namespace {

// Times are fractions of a day, from 0 at midnight, so an hour is 1/24 and 9 * HOUR is 0.375.
constexpr float MINUTE = WeatherManager::GAME_MINUTE;
constexpr float HOUR = WeatherManager::GAME_HOUR;

// Goes to the minute by repeated one-minute steps, as the running clock does, instead of
// multiplying. The small float errors of those additions are part of what the tests check, so
// Reached(0, 240) differs slightly from 4 * HOUR.
float Reached(int hours, int minutes)
{
    return AfterSteps(float(hours) * HOUR, minutes);
}

struct ClockCase
{
    float time;
    const char* text;
};

const ClockCase kClockCases[] = {
    {0.5f, "12:00"},
    {0.0f, "00:00"},
    {Reached(9, 5), "09:05"},
    {Reached(23, 59), "23:59"},
    {1.0f, "24:00"},            // a step that lands on 1.0 reads so for that minute
    {Reached(0, 240), "03:59"}, // four hours of steps from midnight fall just short of 04:00
};

// WeatherTest already brings the test base class, so the parameter comes from WithParamInterface;
// TestWithParam would bring that base in a second time.
class ClockText : public WeatherTest, public ::testing::WithParamInterface<ClockCase>
{
};

// The clock string is one shared buffer that the getters overwrite. Formatting "09:05" leaves the
// full text there, but after GetMinuteString it holds just "05". The order of the checks matters
// for that reason.
TEST_P(ClockText, HoursAndMinutesHaveTwoDigitsAndMinutesAreTruncated)
{
    const ClockCase& c = GetParam();
    EXPECT_EQ(Weather().FormatClockTime(c.time), c.text);
    EXPECT_EQ(Weather().m_sClockString, c.text);
    // From here on the getters take their time from the field, while FormatClockTime above was
    // given it as an argument.
    Weather().m_fTimeOfDay = c.time;
    EXPECT_EQ(Weather().GetClockString(), c.text);
    const std::string text = c.text;
    EXPECT_EQ(Weather().GetHourString(), text.substr(0, 2));
    EXPECT_EQ(Weather().GetMinuteString(), text.substr(3, 2));
    EXPECT_EQ(Weather().m_sClockString, text.substr(3, 2));
}

// A parameterised test's name may hold only letters, digits and underscores, so "09:05" becomes
// "09_05". The cast is needed because std::isalnum is undefined for negative char values.
std::string Identifier(std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

INSTANTIATE_TEST_SUITE_P(Times, ClockText, ::testing::ValuesIn(kClockCases),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             // The row number keeps the names distinct even if two rows expect the
                             // same text, since duplicate names are refused.
                             return Identifier(info.param.text) + "_" + std::to_string(info.index);
                         });

// A manager of its own is used, because the shared one may already have formatted a time.
TEST_F(WeatherTest, TheClockTextStartsAsDashes)
{
    WeatherManager fresh;
    EXPECT_EQ(fresh.m_sClockString, "-- : --");
}

struct PhaseCase
{
    const char* name;
    float time;
    int phase;
};

// The rows sit on both sides of each threshold, one float apart where possible. 04:30 is 4.5 / 24
// = 0.1875, which a float holds exactly. Phase 3 lasts until the end of the day, and phase 0
// begins at midnight.
const PhaseCase kPhaseCases[] = {
    {"04:29", Reached(4, 29), 0},
    {"04:30", 0.1875f, 1},
    {"just before 0.417", 0.417f, 1}, // the float 0.417 lies below the double 0.417
    {"0.417", std::nextafter(0.417f, 1.0f), 2},
    {"just before 0.708", std::nextafter(0.708f, 0.0f), 2},
    {"0.708", 0.708f, 3},
    {"midnight", 0.0f, 0},
    {"23:59", Reached(23, 59), 3},
};

class DayPhase : public WeatherTest, public ::testing::WithParamInterface<PhaseCase>
{
};

TEST_P(DayPhase, PhasesChangeAtTheirThresholds)
{
    Weather().m_fTimeOfDay = GetParam().time;
    EXPECT_EQ(Weather().GetDayPhase(), GetParam().phase) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, DayPhase, ::testing::ValuesIn(kPhaseCases),
                         [](const ::testing::TestParamInfo<PhaseCase>& info) {
                             return Identifier(info.param.name);
                         });

// The valid range is 0 up to but not including 1, so 1.0 itself is refused here, although the
// clock's own steps may land on it. NAN is false in every comparison, so the range test must be
// written so that it ends up with the refused values.
TEST_F(WeatherTest, ATimeOutsideTheDayBecomesMidnightWithoutTellingTheRenderer)
{
    VTimeOfDay* tod = VDeferredRenderer::GetRendererNode().GetTimeOfDay();
    Weather().m_pTimeOfDay = tod;
    Weather().SetTimeOfDay(0.25f);
    EXPECT_EQ(Weather().m_fTimeOfDay, 0.25f);
    EXPECT_EQ(tod->GetTime(), 0.25f);
    for (float bad : {-0.1f, 1.0f, 1.5f, NAN, INFINITY}) {
        // Set to 0.6 each time, so that the zero below proves a reset and is not left over from
        // the previous value. The renderer's object must keep the 0.25 of the last valid call.
        Weather().m_fTimeOfDay = 0.6f;
        Weather().SetTimeOfDay(bad);
        EXPECT_EQ(Weather().m_fTimeOfDay, 0.0f) << bad;
        EXPECT_EQ(tod->GetTime(), 0.25f) << bad;
    }
}

// Missions that are merely in the list leave the scale at 600. One with STATE_FAILED still counts
// as the active mission, so it too brings the clock down to real time.
TEST_F(WeatherTest, AnyRunningMissionSetsTheTimeScaleToOne)
{
    Weather().m_fTimeScale = 600.0f;
    EXPECT_EQ(Weather().GetTimeScale(), 600.0f);
    auto& missions = ObjectiveManager::Instance().m_Missions;
    missions.push_back(std::make_unique<Mission>());
    missions.push_back(std::make_unique<Mission>());
    EXPECT_EQ(Weather().GetTimeScale(), 600.0f);
    missions[1]->m_iState = Mission::STATE_FAILED;
    EXPECT_EQ(ObjectiveManager::Instance().GetActiveMission(), missions[1].get());
    EXPECT_EQ(Weather().GetTimeScale(), 1.0f);
}

// Without a game state the time column is not used, and the expected hour comes from the
// configuration.
struct StateTimeCase
{
    const char* name;
    bool state;
    float time, expected;
};

// The fixture's Weather.xml starts the day at 09:00.
const StateTimeCase kStateTimes[] = {
    {"evening", true, 0.75f, 0.75f},
    {"midnight_for_a_whole_day", true, 1.0f, 0.0f},
    {"midnight_for_no_time", true, -0.5f, 0.0f},
    {"the_start_time_without_a_game", false, 0.0f, 9 * HOUR},
};

class SceneLoadHour : public WeatherTest, public ::testing::WithParamInterface<StateTimeCase>
{
protected:
    // The game state is a raw pointer in a singleton, so it is deleted and cleared before the base
    // fixture tears down. Deleting null is harmless in the row without a state.
    void TearDown() override
    {
        delete GameStateManager::Instance().m_pGameState;
        GameStateManager::Instance().m_pGameState = nullptr;
        WeatherTest::TearDown();
    }
};

// A valid hour is taken over, 0.75 staying 0.75. A stored 1.0 or -0.5 becomes midnight, not the
// configured start time, which applies only when there is no game state.
TEST_P(SceneLoadHour, TheSceneLoadTakesTheHourFromTheGameState)
{
    const StateTimeCase& c = GetParam();
    if (c.state) {
        GameStateManager::Instance().m_pGameState = new GameState(true);
        GameStateManager::Instance().m_pGameState->m_fTimeOfDay = c.time;
    }
    Weather().OnSceneLoaded();
    ASSERT_TRUE(Weather().m_bInitialised);
    EXPECT_FLOAT_EQ(Weather().m_fTimeOfDay, c.expected);
}

INSTANTIATE_TEST_SUITE_P(States, SceneLoadHour, ::testing::ValuesIn(kStateTimes),
                         [](const ::testing::TestParamInfo<StateTimeCase>& info) { return info.param.name; });

// The clock alone: steps by the engine timer, without weather, sky or lights in the way.
class ClockStep : public WeatherTest
{
protected:
    // The base fixture goes first, so that these values are the last ones written. With the last
    // step at 0.0, the first minute is measured from the timer's zero, which the exact frame
    // counts below depend on.
    void SetUp() override
    {
        WeatherTest::SetUp();
        Weather().m_bRandomWeather = false;
        Weather().m_fTimeOfDay = 0.5f;
        Weather().m_fLastClockStep = 0.0;
    }
};

// A game minute takes 60 / 10 = 6 seconds, or 360 frames. Frame 359 must not step and frame 360
// must. Nine more minutes and another 359 frames show that the boundary does not drift.
TEST_F(ClockStep, WithTimeScaleTenAMinutePassesEverySixSeconds)
{
    Weather().m_fTimeScale = 10.0f;
    // 360 frames of the timer's 1/60 s are a hair over 6 s.
    RunFrames(359);
    EXPECT_EQ(Weather().m_fTimeOfDay, 0.5f);
    RunFrames(1);
    EXPECT_EQ(Weather().m_fTimeOfDay, AfterSteps(0.5f, 1));
    RunFrames(360 * 9);
    EXPECT_EQ(Weather().m_fTimeOfDay, AfterSteps(0.5f, 10));
    RunFrames(359);
    EXPECT_EQ(Weather().m_fTimeOfDay, AfterSteps(0.5f, 10));
}

// A minute takes 60 / 1200 = 0.05 s, so ten frames of 0.1 s have room for twenty. Ten are counted,
// so the surplus is not saved for later frames.
TEST_F(ClockStep, AtMostOneMinutePassesPerFrameAndTheRestIsDropped)
{
    VTimer::Instance().SetFixedStep(0.1f);
    Weather().m_fTimeScale = 1200.0f; // a minute every 0.05 s, two per frame at 10 frames a second
    RunFrames(10);
    EXPECT_EQ(Weather().m_fTimeOfDay, AfterSteps(0.5f, 10));
}

// At 7200 a minute takes about 0.0083 s, less than a frame, so every frame steps once. A step from
// 1.0 gives 0, not one minute past, and one from half a minute before the end drops the extra
// half.
TEST_F(ClockStep, TheClockWrapsToExactlyMidnight)
{
    Weather().m_fTimeScale = 7200.0f;
    Weather().m_fTimeOfDay = 1.0f;
    RunFrames(1);
    EXPECT_EQ(Weather().m_fTimeOfDay, 0.0f);
    Weather().m_fTimeOfDay = 1.0f - MINUTE / 2.0f;
    RunFrames(1);
    EXPECT_EQ(Weather().m_fTimeOfDay, 0.0f);
}

// Dividing by a zero scale gives no usable minute length, and a negative one must not run the
// clock backwards. Ten seconds of frames leave the time untouched in all three cases.
TEST_F(ClockStep, WithoutATimeScaleTheClockStandsStill)
{
    for (float scale : {0.0f, -5.0f, NAN}) {
        Weather().m_fTimeScale = scale;
        RunFrames(600);
        EXPECT_EQ(Weather().m_fTimeOfDay, 0.5f) << scale;
    }
}

// At this scale a hundred unpaused frames would be a hundred minutes. After the pause one frame
// gives one minute, so the waiting time is not caught up.
TEST_F(ClockStep, APausedGameKeepsTheClockStill)
{
    Weather().m_fTimeScale = 7200.0f;
    GameManager::Instance().m_iFlags |= GameManager::FLAG_PAUSED;
    RunFrames(100);
    EXPECT_EQ(Weather().m_fTimeOfDay, 0.5f);
    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_PAUSED;
    RunFrames(1);
    EXPECT_EQ(Weather().m_fTimeOfDay, AfterSteps(0.5f, 1));
}

TEST_F(ClockStep, TheTimeOfDayObjectFollowsEveryStep)
{
    VTimeOfDay* tod = VDeferredRenderer::GetRendererNode().GetTimeOfDay();
    Weather().m_pTimeOfDay = tod;
    Weather().m_fTimeScale = 7200.0f;
    RunFrames(30);
    EXPECT_EQ(tod->GetTime(), Weather().m_fTimeOfDay);
    // Without this check the equality above would also hold if neither clock had moved.
    EXPECT_GT(Weather().m_fTimeOfDay, 0.5f);
}

} // namespace
