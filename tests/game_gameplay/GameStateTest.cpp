// The game state's own rules and the game-state manager's frame: wheel caps counted, the dirt
// status as the mean of seven vehicles, the clock copied while a game runs unpaused, and owners
// of variable pointers living with a catalogue that lacks their names.
#include "game/gameplay/GameState.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/GameStateManager.h"
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests a GameState that the fixture places in the manager's singleton, with just the variables a
// test adds to its catalogue. BindDirtVariables looks the names up and keeps pointers to what it
// finds, so variables have to be added before it is called and it must run again when the state
// changes. UpdateDirtStatus then works from those pointers. Frame sends the manager the
// scene-update event, which leads to the clock, dirt and listing work.
const char* const kMeanDirt[] = {"V_PickupDirty",     "V_VanDirty",
                                 "V_NeoplanDirty",    "V_NeoplanArticulatedDirty",
                                 "V_TrolleyBusDirty", "V_TrolleyArticulatedBusDirty",
                                 "V_ScoolbusDirty"};

class GameStateTest : public ::testing::Test
{
protected:
    void SetUp() override { Manager().m_pGameState = new GameState(true); }
    void TearDown() override
    {
        // Deletes whichever state is current, including one that NewGame has put in place.
        delete Manager().m_pGameState;
        Manager().m_pGameState = nullptr;
        // Binding again with no state drops the manager's pointers to variables that were just
        // deleted.
        Manager().BindDirtVariables();
        Manager().m_bPrintVariables = false;
        GameManager::Instance().m_bGameRunning = false;
        GameManager::Instance().m_iFlags = 0;
    }
    static GameStateManager& Manager() { return GameStateManager::Instance(); }
    static GameState& State() { return *Manager().m_pGameState; }
    static Variable* Add(const char* szName, uint32_t iType)
    {
        // The catalogue owns the variable. The returned pointer remains valid as more are added,
        // because the vector holds owning pointers and not the variables themselves.
        State().m_Variables.emplace_back(Variable::Create(szName, iType));
        return State().m_Variables.back().get();
    }
    static Variable* AddFloat(const char* szName, float fValue)
    {
        Variable* pVariable = Add(szName, Variable::TYPE_FLOAT);
        pVariable->SetFloat(fValue);
        return pVariable;
    }
    static void Frame()
    {
        IVisCallbackDataObject_cl data(&VisEngineEvents::OnUpdateSceneFinished);
        Manager().OnHandleCallback(&data);
    }

    MessageCapture m_log;
};

TEST_F(GameStateTest, CollectingACapCountsEveryCapFound)
{
    Variable* pCount = Add("V_WheelCaps", Variable::TYPE_INT);
    // A deliberately wrong count: it must be replaced by a fresh count of the flags and not raised
    // to 56.
    pCount->SetInt(55);
    State().m_iWheelCaps[3] = 1;
    State().m_iWheelCaps[10] = 2; // not a found cap: only flags of exactly 1 count
    State().SetWheelCapCollected(69);
    EXPECT_EQ(State().m_iWheelCaps[69], 1);
    // Caps 3 and 69 are flagged with 1; cap 10 holds 2 and is left out.
    EXPECT_EQ(pCount->GetInt(), 2);
    State().SetWheelCapCollected(69);
    EXPECT_EQ(pCount->GetInt(), 2) << "a cap found twice counts once";
}

TEST_F(GameStateTest, CollectingACapWithoutTheCounterOrOutsideTheCapsChangesNothingElse)
{
    // No V_WheelCaps variable exists here, yet the flag itself must still be set.
    State().SetWheelCapCollected(0);
    EXPECT_EQ(State().m_iWheelCaps[0], 1);
    // The first index outside the caps at either end. Neither may write anywhere, so cap 0 is
    // still the only flag set.
    for (int index : {-1, GameState::WHEEL_CAP_COUNT})
        State().SetWheelCapCollected(index);
    EXPECT_EQ(std::count(std::begin(State().m_iWheelCaps), std::end(State().m_iWheelCaps), 1), 1);
}

TEST_F(GameStateTest, TheDirtStatusIsTheMeanOfSevenVehiclesWithoutTheNova)
{
    float fValue = 1.0f;
    // Gives the seven variables the values 1 to 7, whose sum is 28.
    for (const char* szName : kMeanDirt)
        AddFloat(szName, fValue++);
    // Large enough to upset the mean plainly if it were included.
    AddFloat("V_NovaDirty", 1000.0f);
    Variable* pStatus = AddFloat("V_DirtStatus", -1.0f);
    Manager().BindDirtVariables();
    Manager().UpdateDirtStatus();
    // 28 times a seventh, about 4. The factor is written as a float constant and the comparison
    // allows for rounding.
    EXPECT_FLOAT_EQ(pStatus->GetFloat(), 28.0f * 0.14285715f);
    EXPECT_NE(Manager().m_pDirtVariables[GameStateManager::DIRT_NOVA], nullptr) << "bound all the same";
}

TEST_F(GameStateTest, AVehicleMissingFromTheCatalogueCountsAsClean)
{
    AddFloat("V_PickupDirty", 7.0f);
    Variable* pStatus = AddFloat("V_DirtStatus", 0.0f);
    Manager().BindDirtVariables();
    Manager().UpdateDirtStatus();
    // The divisor stays seven however many vehicles are found: 7 / 7 = 1, not 7 / 1.
    EXPECT_FLOAT_EQ(pStatus->GetFloat(), 1.0f);
}

TEST_F(GameStateTest, WithoutAnyDirtVariableTheFrameGoesOn)
{
    // Nothing is found to bind, not even the status variable, so the frame has to cope with null
    // pointers throughout.
    Manager().BindDirtVariables();
    GameManager::Instance().m_bGameRunning = true;
    Frame();
    // Getting this far is the whole check; a null pointer used in the frame would have ended the
    // program.
    SUCCEED();
}

struct FrameCase
{
    const char* name;
    bool running, paused;
    bool copied;
};

class GameStateFrame : public GameStateTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(GameStateFrame, TheClockAndDirtAreTakenOnlyWhileAGameRunsUnpaused)
{
    const FrameCase& c = GetParam();
    AddFloat("V_PickupDirty", 7.0f);
    // A mean of dirt values that are not negative cannot be -1, so a status of 0 or more proves
    // the frame has updated it.
    Variable* pStatus = AddFloat("V_DirtStatus", -1.0f);
    Manager().BindDirtVariables();
    // The two clocks start apart, so the state's value shows whether the weather's was copied.
    State().m_fTimeOfDay = 0.1f;
    WeatherManager::Instance().m_fTimeOfDay = 0.6f;
    GameManager::Instance().m_bGameRunning = c.running;
    GameManager::Instance().m_iFlags = c.paused ? GameManager::FLAG_PAUSED : 0;
    Manager().m_bPrintVariables = true;
    Frame();
    // Exact comparison is right here, since the value is copied or left alone and never
    // calculated.
    EXPECT_EQ(State().m_fTimeOfDay, c.copied ? 0.6f : 0.1f);
    // When copied the status becomes 7 / 7 = 1; otherwise it keeps its -1.
    EXPECT_EQ(pStatus->GetFloat() >= 0.0f, c.copied);
    // The listing is printed while a game runs, paused or not.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::ScreenLine, "V_PickupDirty   Float   7.000000\n"),
              c.running ? 1 : 0);
}

// The case's name becomes the test's suffix, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Frames, GameStateFrame,
                         ::testing::Values(FrameCase{"running", true, false, true},
                                           FrameCase{"paused", true, true, false},
                                           FrameCase{"no_game", false, false, false}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST_F(GameStateTest, TheListingShowsEveryVariableOnALineOfItsOwn)
{
    Add("V_Van", Variable::TYPE_BOOL)->SetBool(true);
    Add("V_Passengers", Variable::TYPE_INT)->SetInt(12);
    Manager().PrintVariables();
    // The variables share one screen message, with line breaks inside it, in the order they were
    // added.
    ASSERT_EQ(m_log.Count(VMessageLevel::ScreenLine), 1);
    EXPECT_EQ(m_log.All().back().text, "V_Van   Bool   True\nV_Passengers   Int   12\n");
    Manager().ToggleVariableListing();
    EXPECT_TRUE(Manager().m_bPrintVariables);
    Manager().ToggleVariableListing();
    EXPECT_FALSE(Manager().m_bPrintVariables);
}

TEST_F(GameStateTest, ANewGameReplacesTheStateAndBindsItsVariables)
{
    // Kept for its address alone; the old state must not be used after NewGame.
    const GameState* pOld = Manager().m_pGameState;
    Manager().NewGame();
    ASSERT_NE(Manager().m_pGameState, nullptr);
    EXPECT_NE(Manager().m_pGameState, pOld);
    EXPECT_FALSE(State().m_bLoaded);
    EXPECT_EQ(State().m_iWornSunglass, GameState::NO_SUNGLASS);
    EXPECT_EQ(std::vector<float>(State().m_vStartDirection, State().m_vStartDirection + 4),
              (std::vector<float>{0, 0, 0, 1}));
}

} // namespace
