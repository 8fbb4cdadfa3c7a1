// The traffic lights' phase clock: how groups A and B and their sub-phases take turns on the
// durations of Config\Traffic.xml, and what a missing or broken file leaves.
#include "game/population/TrafficManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/app/GameManager.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFixtures = std::string(SOLVARA_FIXTURES) + "/traffic/";
constexpr float kStep = 0.5f; // exact in binary, so the phases end on the very step

class TrafficClockTest : public ::testing::Test
{
protected:
    // The clock and the file manager are singletons, so phases, the debug flag and data folders
    // left here would carry over into the next test.
    void TearDown() override
    {
        Clock().FreePhases();
        Clock().m_bDebug = false;
        VFileManager::Instance().RemoveAllDataDirectories();
    }
    static TrafficManager& Clock() { return TrafficManager::Instance(); }
    // Loads Traffic.xml from one of the fixture folders ("" has none).
    static void Load(const std::string& folder)
    {
        // The old folders go first, so that only the one named here can supply the file.
        VFileManager::Instance().RemoveAllDataDirectories();
        VFileManager::Instance().AddDataDirectory(kFixtures + folder);
        Clock().LoadConfig();
    }
    // Takes whole steps while t is below fSeconds: 0 gives no step and leaves the freshly loaded
    // state, 10 gives 20 steps.
    static void RunFor(float fSeconds)
    {
        for (float t = 0.0f; t < fSeconds; t += kStep)
            Clock().AdvancePhases(kStep);
    }
    // The active phases as letters: "A A1" and so on.
    static std::string Active()
    {
        static const char* const names[] = {"A", "A1", "A2", "B", "B1", "B2"};
        std::string text;
        for (int i = 0; i < TrafficManager::PHASE_COUNT; ++i)
            if (Clock().IsPhaseActive(i))
                text += (text.empty() ? "" : " ") + std::string(names[i]);
        return text;
    }

    MessageCapture m_log;
};

struct ClockCase
{
    // Seconds since the load; the entries must rise, because the test only runs the difference to
    // the one before.
    float fTime;
    const char* szActive;
};

// 30, 10 and 15 s for each group and its sub-phases, A on first.
const ClockCase kClockCases[] = {
    {0.0f, "A A1"},  {9.5f, "A A1"},  {10.0f, "A A2"}, {24.5f, "A A2"}, {25.0f, "A"},    {29.5f, "A"},
    {30.0f, "B B1"}, {39.5f, "B B1"}, {40.0f, "B B2"}, {55.0f, "B"},    {60.0f, "A A1"}, {70.0f, "A A2"},
};

TEST_F(TrafficClockTest, AGroupRunsItsFirstThenItsSecondSubPhaseAndHandsOverWhenItsOwnTimeIsUp)
{
    Load("Clock");
    float fNow = 0.0f;
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.fTime);
        // From 9.5 to 10.0 this is a single step of 0.5, the one that uses up A1's 10 s and brings
        // on A2.
        RunFor(c.fTime - fNow);
        fNow = c.fTime;
        EXPECT_EQ(Active(), c.szActive);
    }
    EXPECT_FLOAT_EQ(Clock().GetYellowTime(), 3.0f);
    EXPECT_EQ(m_log.All().size(), 0u);
}

TEST_F(TrafficClockTest, WithNeitherGroupOnBCountsDownFirstAndThenAStarts)
{
    // Neither group is on in this file, yet B's time runs: 59 steps of 0.5 leave B half a second,
    // and the 60th ends it.
    Load("Idle");
    RunFor(29.5f);
    EXPECT_EQ(Active(), "");
    RunFor(kStep);
    EXPECT_EQ(Active(), "A A1");
}

TEST_F(TrafficClockTest, EachPhaseStartsWithItsWholeDuration)
{
    Load("Clock");
    const float durations[] = {30, 10, 15, 30, 10, 15};
    for (int i = 0; i < TrafficManager::PHASE_COUNT; ++i) {
        SCOPED_TRACE(i);
        // Asserted, since the next lines dereference the phase.
        ASSERT_NE(Clock().GetPhase(i), nullptr);
        EXPECT_FLOAT_EQ(Clock().GetPhase(i)->m_fDuration, durations[i]);
        EXPECT_FLOAT_EQ(Clock().GetPhase(i)->m_fRemaining, durations[i]);
    }
    // The groups own their sub-phases.
    EXPECT_EQ(Clock().GetPhase(TrafficManager::PHASE_B)->m_pSecond.get(),
              Clock().GetPhase(TrafficManager::PHASE_B2));
    EXPECT_EQ(Clock().GetPhase(TrafficManager::PHASE_A1)->m_pFirst, nullptr);
}

TEST_F(TrafficClockTest, AnIndexOutsideTheSixPhasesHasNoPhase)
{
    Load("Clock");
    for (int i : {-1, 6, 100}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Clock().GetPhase(i), nullptr);
        EXPECT_FALSE(Clock().IsPhaseActive(i));
    }
}

TEST_F(TrafficClockTest, AfterTheWorldUnloadNoPhaseExistsAndTheClockStandsStill)
{
    Load("Clock");
    // The unload reaches the clock through the event, so the trigger stands between Init and
    // DeInit.
    Clock().Init();
    IVisCallbackDataObject_cl unload(&VisEngineEvents::OnWorldDeInit);
    VisEngineEvents::OnWorldDeInit.TriggerCallbacks(&unload);
    Clock().DeInit();
    EXPECT_FALSE(Clock().IsLoaded());
    for (int i = 0; i < TrafficManager::PHASE_COUNT; ++i)
        EXPECT_EQ(Clock().GetPhase(i), nullptr);
    Clock().AdvancePhases(kStep);
    EXPECT_EQ(Active(), "");
}

// The events as the engine raises them: the scene-loaded event reads the file, each update
// steps the clock by the frame's time, whether or not the game is paused.
TEST_F(TrafficClockTest, TheSceneLoadReadsTheFileAndEveryUpdateStepsTheClockAlsoWhilePaused)
{
    // Only the folder is set here; Load is not called, so that a loaded clock proves the event
    // read the file.
    VFileManager::Instance().AddDataDirectory(kFixtures + "Clock");
    VTimer::Instance().Reset();
    // Each timer update now lasts 0.5 s, so the 20 updates below make 10 s, just when A1 gives way
    // to A2.
    VTimer::Instance().SetFixedStep(kStep);
    // Set for the whole run, so a clock that stopped on pause would still show A A1 at the end.
    GameManager::Instance().m_iFlags |= GameManager::FLAG_PAUSED;
    Clock().Init();
    IVisCallbackDataObject_cl loaded(&VisEngineEvents::OnAfterSceneLoaded);
    VisEngineEvents::OnAfterSceneLoaded.TriggerCallbacks(&loaded);
    IVisCallbackDataObject_cl update(&VisEngineEvents::OnUpdateSceneFinished);
    for (int i = 0; i < 20; ++i) {
        VTimer::Instance().Update();
        VisEngineEvents::OnUpdateSceneFinished.TriggerCallbacks(&update);
    }
    // The timer and the pause flag are shared and are put back; the phases outlive DeInit, so the
    // checks below can still read them.
    Clock().DeInit();
    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_PAUSED;
    VTimer::Instance().Reset();
    EXPECT_TRUE(Clock().IsLoaded());
    EXPECT_EQ(Active(), "A A2");
}

TEST_F(TrafficClockTest, TheDebugLinesShowEachPhasesFlag)
{
    Load("Clock");
    // No step has run, so the lines show the start of the cycle, with only A and A1 on.
    Clock().DrawDebug();
    const auto& lines = Clock().GetDebugLines();
    ASSERT_EQ(lines.size(), 6u);
    const char* const labels[] = {"Phase A", "Phase A1", "Phase A2", "Phase B", "Phase B1", "Phase B2"};
    const bool values[] = {true, true, false, false, false, false};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_STREQ(lines[i].szLabel, labels[i]);
        EXPECT_EQ(lines[i].bValue, values[i]);
    }
}

struct BrokenFileCase
{
    const char* szFolder;
    // How many "cannot open" messages the load must log; a file that is there but does not parse
    // is reported in the same way.
    int iCannotOpen;
};

class TrafficConfigFailure : public TrafficClockTest, public ::testing::WithParamInterface<BrokenFileCase>
{
};

// Without a readable file every duration is 0 and no group is on, so B's time ends at once
// and the groups then take turns every frame.
TEST_P(TrafficConfigFailure, IsReportedAndTheGroupsAlternateEveryFrame)
{
    Load(GetParam().szFolder);
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "StringTable - cannot open:"),
              GetParam().iCannotOpen);
    EXPECT_TRUE(Clock().IsLoaded());
    EXPECT_EQ(Active(), "");
    EXPECT_FLOAT_EQ(Clock().GetYellowTime(), 0.0f);
    // B's 0 s are up on the first step, which starts A with A1; A's are up on the next, which
    // starts B with B1.
    const char* const expected[] = {"A A1", "B B1", "A A1", "B B1"};
    for (const char* szActive : expected) {
        Clock().AdvancePhases(1.0f / 60.0f);
        EXPECT_EQ(Active(), szActive);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TrafficConfigFailure,
                         ::testing::Values(BrokenFileCase{"", 1}, BrokenFileCase{"Truncated", 1},
                                           BrokenFileCase{"Malformed", 1}),
                         [](const auto& info) {
                             // GoogleTest does not accept an empty parameter name, so the case
                             // without a folder name is called Missing.
                             return std::string(*info.param.szFolder ? info.param.szFolder : "Missing");
                         });

TEST_F(TrafficClockTest, AValueThatDoesNotReadCountsAsMissingAndTheOthersStillCount)
{
    Load("BadValues");
    EXPECT_EQ(m_log.All().size(), 0u);
    // B's flag was read, and B1 shows in spite of its duration of 0 because no step has run yet.
    EXPECT_EQ(Active(), "B B1");
    EXPECT_FLOAT_EQ(Clock().GetPhase(TrafficManager::PHASE_A)->m_fDuration, 0.0f);
    EXPECT_FLOAT_EQ(Clock().GetPhase(TrafficManager::PHASE_A1)->m_fDuration, 10.0f);
    EXPECT_FLOAT_EQ(Clock().GetPhase(TrafficManager::PHASE_B1)->m_fDuration, 0.0f);
    EXPECT_FLOAT_EQ(Clock().GetYellowTime(), 0.0f);
}

} // namespace
