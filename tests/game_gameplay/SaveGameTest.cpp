// The save archive: a state written and read back is the same state; hand-made saves show what
// a load makes of the values it is given; and a save that is short, corrupt, missing or of a
// refused version is reported and leaves the game the player has.
#include "engine/base/VArchive.h"
#include "engine/base/Vision.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/RewardManager.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Writer = std::function<void(VArchive&)>;

// Builds save games in two ways and loads them through GameStateManager. One way fills a GameState
// and saves it; the other is HandSave, which streams each field into a memory archive in the order
// the loader expects, so that a test can alter one value, add odd variables or cut bytes off the
// end. The writer functions made here are kept in HandSave and run when its bytes are produced.
// The fixture puts the bytes into a real file and clears the singletons afterwards, because the
// game state, rewards and saves folder are shared by the tests.
Writer FloatVariable(const char* szName, float fValue)
{
    return [=](VArchive& ar) { ar << Variable::TYPE_FLOAT << szName << fValue; };
}

Writer StringVariable(const char* szName, const char* szValue)
{
    // The order is type, name, value, as the loader reads it. The capture copies the pointers and
    // not the text, so both strings must live until the save is written; literals do.
    return [=](VArchive& ar) { ar << Variable::TYPE_STRING << szName << szValue; };
}

// A save written field by field, as another program (or a damaged disk) might have left it.
struct HandSave
{
    int32_t archiveVersion = Vision::GetArchiveVersion();
    std::vector<Writer> variables;
    std::optional<int32_t> variableCount; // none: as many as written
    std::vector<bool> rewards, objects;
    std::vector<std::string> sunglasses; // their descs
    // An index into sunglasses, or the value for wearing none. It is written as it stands, so it
    // can be set to something the list does not allow.
    int32_t worn = GameState::NO_SUNGLASS;
    size_t cut = 0;                      // bytes taken off the end
    float start[6] = {1, 2, 3, 0, 1, 0}; // position, direction
    float vehicle[6] = {10, 20, 30, 1, 0, 0};
    float timeOfDay = 0.25f;
    float credits = 1234.5f;

    // The order of the writes is the file format: a field moved or left out shifts whatever comes
    // after it. Lists are preceded by their number of entries.
    std::string Bytes() const
    {
        VArchive ar;
        // Without a file name the archive collects its bytes in memory, where GetBytes fetches
        // them.
        ar.OpenForSaving(nullptr);
        ar << archiveVersion << int32_t(1) << int32_t(1);
        for (float f : start)
            ar << f;
        ar << int32_t(1) << int32_t(1) << "Van";
        for (float f : vehicle)
            ar << f;
        ar << int32_t(1) << int32_t(1) << 7u << true;
        ar << timeOfDay << credits << int32_t(2) << int32_t(3) << int32_t(4);
        // An explicit count replaces the true one, which is how a save can claim a million
        // variables while holding none.
        ar << variableCount.value_or(int32_t(variables.size()));
        for (const Writer& write : variables)
            write(ar);
        // Reward flags come first, then object flags, each list with its own count.
        for (const std::vector<bool>* flags : {&rewards, &objects}) {
            ar << int32_t(flags->size());
            for (bool b : *flags)
                ar << b;
        }
        // The caps have no count before them; their number is fixed. Slot 5 alone is 1, a mark
        // that lies behind the variables and flags: finding it after a load shows that the reader
        // was still in step there.
        for (int i = 0; i < GameState::WHEEL_CAP_COUNT; ++i)
            ar << int32_t(i == 5 ? 1 : 0);
        ar << int32_t(sunglasses.size());
        for (const std::string& desc : sunglasses)
            ar << int32_t(1) << "Models\\Sunglass.model" << desc << 40.0f << int32_t(1);
        ar << worn;
        std::string bytes = ar.GetBytes();
        // Taking at most the whole length keeps the unsigned subtraction from wrapping round when
        // cut exceeds the size; the result is then empty.
        bytes.resize(bytes.size() - std::min(cut, bytes.size()));
        return bytes;
    }
};

class SaveGameTest : public ::testing::Test
{
protected:
    // The state is owned through a plain pointer and must be deleted before it is reset. The saves
    // folder is emptied too, since one test relies on there being none.
    void TearDown() override
    {
        delete Manager().m_pGameState;
        Manager().m_pGameState = nullptr;
        RewardManager::Instance().m_Rewards.clear();
        RewardManager::Instance().m_RewardObjects.clear();
        GameManager::Instance().m_szSavesFolder.clear();
    }
    static GameStateManager& Manager() { return GameStateManager::Instance(); }
    static GameState& State() { return *Manager().m_pGameState; }

    std::string Write(const std::string& bytes, const char* szName = "Test.sav") const
    {
        const std::string path = m_dir / szName;
        // Binary mode, as text mode may translate bytes that look like line ends on some
        // platforms.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The path is a temporary that lives until the end of the full expression, so its characters
    // remain valid throughout the load.
    bool Load(const HandSave& save) { return Manager().LoadGame(Write(save.Bytes()).c_str()); }
    // A current game whose loss a failed load must not cause.
    static GameState* Current()
    {
        Manager().m_pGameState = new GameState(true);
        // A recognisable amount, different from the 1234.5 of a hand-made save, so that a partly
        // applied load would show.
        State().m_fCredits = 99.0f;
        return Manager().m_pGameState;
    }
    // The objects are default ones; what matters is their number, because saved flags are matched
    // to rewards by position.
    static void AddRewards(int iRewards, int iObjects)
    {
        RewardManager& rewards = RewardManager::Instance();
        for (int i = 0; i < iRewards; ++i)
            rewards.m_Rewards.push_back(std::make_unique<Reward>());
        for (int i = 0; i < iObjects; ++i)
            rewards.m_RewardObjects.push_back(std::make_unique<RewardObject>());
    }

    MessageCapture m_log;
    TempDir m_dir;
};

TEST_F(SaveGameTest, AWrittenStateReadsBackFieldForField)
{
    // Reward flags are saved from the RewardManager's lists and not from the GameState, so the
    // lists must be filled before saving.
    AddRewards(3, 2);
    RewardManager::Instance().m_Rewards[1]->m_bEarned = true;
    RewardManager::Instance().m_RewardObjects[0]->m_bUnlocked = true;
    Manager().m_pGameState = new GameState(true);
    GameState& saved = State();
    saved.m_vStartPosition[0] = 100.0f, saved.m_vStartPosition[1] = -200.0f, saved.m_vStartPosition[2] = 5.0f;
    saved.m_vStartDirection[1] = 1.0f;
    saved.m_VehicleStates.push_back({"Pickup", {1, 2, 3, 1}, {0, -1, 0, 1}});
    saved.m_LocationStates.push_back({42u, true});
    saved.m_LocationStates.push_back({43u, false});
    // One variable of each of the four types, as each has its own form in the file.
    saved.m_Variables.emplace_back(Variable::Create("V_Van", Variable::TYPE_BOOL));
    saved.m_Variables.back()->SetBool(true);
    saved.m_Variables.emplace_back(Variable::Create("V_PickupFuel", Variable::TYPE_FLOAT));
    saved.m_Variables.back()->SetFloat(55.25f);
    saved.m_Variables.emplace_back(Variable::Create("P_Step", Variable::TYPE_STRING));
    saved.m_Variables.back()->SetString("ferry");
    saved.m_Variables.emplace_back(Variable::Create("V_Passengers", Variable::TYPE_INT));
    saved.m_Variables.back()->SetInt(-17);
    saved.m_iWheelCaps[69] = 1;
    saved.m_Sunglasses.push_back({"Models\\A.model", "Aviator", 85.0f, 1});
    saved.m_iWornSunglass = 0;
    saved.m_fTimeOfDay = 0.75f;
    saved.m_fCredits = 321.5f;
    saved.m_iCoffeeCount = 1, saved.m_iFuseCount = 2, saved.m_iVBeltCount = 3;
    const std::string path = m_dir / "Round.sav";
    ASSERT_TRUE(Manager().SaveGame(path.c_str()));

    ASSERT_TRUE(Manager().LoadGame(path.c_str()));
    // Fetched again after the load instead of using the earlier reference, since a load may put
    // another object in place.
    const GameState& loaded = State();
    EXPECT_TRUE(loaded.m_bLoaded);
    // The fourth component was not set above, yet 1 is expected: it is a position in homogeneous
    // form. The direction has the same 1.
    EXPECT_EQ(std::vector<float>(loaded.m_vStartPosition, loaded.m_vStartPosition + 4),
              (std::vector<float>{100.0f, -200.0f, 5.0f, 1.0f}));
    EXPECT_EQ(std::vector<float>(loaded.m_vStartDirection, loaded.m_vStartDirection + 4),
              (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    ASSERT_EQ(loaded.m_VehicleStates.size(), 1u);
    EXPECT_EQ(loaded.m_VehicleStates[0].vehicleName, "Pickup");
    EXPECT_EQ(loaded.m_VehicleStates[0].position[2], 3.0f);
    EXPECT_EQ(loaded.m_VehicleStates[0].direction[1], -1.0f);
    ASSERT_EQ(loaded.m_LocationStates.size(), 2u);
    EXPECT_EQ(loaded.m_LocationStates[0].m_iLocationID, 42u);
    EXPECT_TRUE(loaded.m_LocationStates[0].m_bDiscovered);
    EXPECT_FALSE(loaded.m_LocationStates[1].m_bDiscovered);
    // The debug line holds name, type and value, so one comparison of strings covers all three and
    // the order of the variables. A float is printed with six decimals: 55.25 becomes 55.250000.
    std::vector<std::string> lines;
    for (const auto& pVariable : loaded.m_Variables)
        lines.push_back(Variable::FormatDebugLine(pVariable.get()));
    EXPECT_EQ(lines, (std::vector<std::string>{"V_Van   Bool   True", "V_PickupFuel   Float   55.250000",
                                               "P_Step   String   ferry", "V_Passengers   Int   -17"}));
    // Loading does not touch the rewards; the flags wait in the state as one byte each. Of three
    // rewards the second was earned, giving 0, 1, 0.
    EXPECT_EQ(loaded.m_PendingRewardFlags, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(loaded.m_PendingRewardObjectFlags, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(loaded.m_iWheelCaps[69], 1);
    EXPECT_EQ(loaded.m_iWheelCaps[0], 0);
    ASSERT_EQ(loaded.m_Sunglasses.size(), 1u);
    EXPECT_EQ(loaded.m_Sunglasses[0].model, "Models\\A.model");
    EXPECT_EQ(loaded.m_Sunglasses[0].desc, "Aviator");
    EXPECT_EQ(loaded.m_Sunglasses[0].price, 85.0f);
    EXPECT_EQ(loaded.m_Sunglasses[0].rendermode, 1);
    EXPECT_EQ(loaded.m_iWornSunglass, 0);
    // Exact comparison is right here: the float is stored in binary form and not converted to text
    // and back.
    EXPECT_EQ(loaded.m_fTimeOfDay, 0.75f);
    EXPECT_EQ(loaded.m_fCredits, 321.5f);
    EXPECT_EQ(loaded.m_iCoffeeCount, 1);
    EXPECT_EQ(loaded.m_iFuseCount, 2);
    EXPECT_EQ(loaded.m_iVBeltCount, 3);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(SaveGameTest, TheFileBeginsWithTheEnginesArchiveVersion)
{
    Manager().m_pGameState = new GameState(true);
    const std::string path = m_dir / "Version.sav";
    ASSERT_TRUE(Manager().SaveGame(path.c_str()));
    VArchive ar;
    ASSERT_TRUE(ar.OpenForLoading(path.c_str()));
    int32_t iVersion = 0;
    // Reads the first four bytes only; the version has to come first so that a loader can refuse
    // the file before interpreting the rest.
    ar >> iVersion;
    EXPECT_EQ(iVersion, Vision::GetArchiveVersion());
}

TEST_F(SaveGameTest, WithoutAStateNothingIsWritten)
{
    const std::string path = m_dir / "None.sav";
    EXPECT_FALSE(Manager().SaveGame(path.c_str()));
    // The refusal must come before the file is opened, or an empty save would be left behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveGameTest, TheAutosaveIsReadFromTheSavesFolder)
{
    HandSave save;
    Write(save.Bytes(), GameStateManager::AUTOSAVE_NAME);
    // The autosave's name is appended directly to the folder, so the folder has to end in a slash.
    GameManager::Instance().m_szSavesFolder = m_dir.Path() + "/";
    ASSERT_TRUE(Manager().LoadAutosave());
    EXPECT_EQ(State().m_fCredits, 1234.5f);
    EXPECT_EQ(State().m_iWheelCaps[5], 1);
}

TEST_F(SaveGameTest, AValueOutsideItsRangeKeepsTheDefaultWithOneWarningAndTheSaveLoads)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The values index the targets, loaded and defaults arrays below, so the order must be the
    // same in all four.
    enum Field
    {
        START_POSITION,
        START_DIRECTION,
        VEHICLE_POSITION,
        VEHICLE_DIRECTION,
        TIME_OF_DAY,
        CREDITS
    };
    // The accepted ranges show in neighbouring cases: a position of -1e7 is kept and 1.0001e7
    // refused, a direction of -1 kept and 2 refused, a time of 1 kept and 1.5 refused. Negative
    // credits are allowed, as -500 shows, but not -2e9.
    struct Case
    {
        Field field;
        float fValue;
        bool bKept;
        const char* szName; // in the warning
    } const cases[] = {
        {START_POSITION, kNaN, false, "start position"},
        {START_POSITION, 1e30f, false, "start position"},
        {START_POSITION, -1e7f, true, "start position"}, // 100 km from the origin
        {START_POSITION, 1.0001e7f, false, "start position"},
        {START_DIRECTION, kInf, false, "start direction"},
        {START_DIRECTION, 2.0f, false, "start direction"},
        {START_DIRECTION, -1.0f, true, "start direction"},
        {VEHICLE_POSITION, kNaN, false, "vehicle placement"},
        {VEHICLE_DIRECTION, -1e20f, false, "vehicle placement"},
        {TIME_OF_DAY, kNaN, false, "time of day"},
        {TIME_OF_DAY, -0.1f, false, "time of day"},
        {TIME_OF_DAY, 1.5f, false, "time of day"},
        {TIME_OF_DAY, 1.0f, true, "time of day"},
        {CREDITS, kInf, false, "credits"},
        {CREDITS, -2e9f, false, "credits"},
        {CREDITS, -500.0f, true, "credits"},
    };
    for (const Case& c : cases) {
        HandSave save;
        // Points at the first component of each triple; one bad component is enough to refuse the
        // value.
        float* const targets[] = {&save.start[0],   &save.start[3],  &save.vehicle[0],
                                  &save.vehicle[3], &save.timeOfDay, &save.credits};
        *targets[c.field] = c.fValue;
        m_log.Clear();
        ASSERT_TRUE(Load(save)) << c.szName << " " << c.fValue;
        const GameState& state = State();
        // A vehicle whose placement is refused must still be in the list; at() throws if it is
        // not, where plain indexing would be undefined.
        const float loaded[] = {state.m_vStartPosition[0],
                                state.m_vStartDirection[0],
                                state.m_VehicleStates.at(0).position[0],
                                state.m_VehicleStates.at(0).direction[0],
                                state.m_fTimeOfDay,
                                state.m_fCredits};
        const float defaults[] = {0, 0, 0, 0, 0, 0};
        // A NaN is never equal to itself, but the NaN cases are refused, so the comparison is with
        // the default.
        EXPECT_EQ(loaded[c.field], c.bKept ? c.fValue : defaults[c.field]) << c.szName << " " << c.fValue;
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), c.bKept ? 0 : 1) << c.szName << " " << c.fValue;
        const bool bNamed = std::any_of(m_log.All().begin(), m_log.All().end(), [&](const VMessage& m) {
            return m.text.find(c.szName) != std::string::npos;
        });
        // The value's name appears in the log exactly when it was refused.
        EXPECT_EQ(bNamed, !c.bKept) << c.szName << " " << c.fValue;
        // The rest of the save stands.
        EXPECT_EQ(state.m_iWheelCaps[5], 1);
        EXPECT_EQ(state.m_VehicleStates.at(0).vehicleName, "Van");
    }
}

struct FuelCase
{
    float saved, loaded;
};

class FuelMinimum : public SaveGameTest, public ::testing::WithParamInterface<FuelCase>
{
};

TEST_P(FuelMinimum, PickupAndVanStartWithAtLeastTenLitresWorth)
{
    HandSave save;
    // The third variable gets the same amount and serves as the control: it must come back as
    // saved, even at 0.
    save.variables = {FloatVariable("V_PickupFuel", GetParam().saved),
                      FloatVariable("V_VanFuel", GetParam().saved),
                      FloatVariable("V_NovaFuel", GetParam().saved)};
    ASSERT_TRUE(Load(save));
    EXPECT_EQ(State().FindVariable("V_PickupFuel")->GetFloat(), GetParam().loaded);
    EXPECT_EQ(State().FindVariable("V_VanFuel")->GetFloat(), GetParam().loaded);
    EXPECT_EQ(State().FindVariable("V_NovaFuel")->GetFloat(), GetParam().saved) << "only the two are raised";
}

// Below the limit, 3.5, 0 and 9.99 become 10; 10 itself and 25 stay as they are.
INSTANTIATE_TEST_SUITE_P(Saves, FuelMinimum,
                         ::testing::Values(FuelCase{3.5f, 10.0f}, FuelCase{0.0f, 10.0f},
                                           FuelCase{9.99f, 10.0f}, FuelCase{10.0f, 10.0f},
                                           FuelCase{25.0f, 25.0f}));

TEST_F(SaveGameTest, ASaveWithoutTheFuelVariablesLoads)
{
    // A default HandSave holds no variables. The fuel minimum must cope with finding none and must
    // not create them.
    ASSERT_TRUE(Load(HandSave{}));
    EXPECT_TRUE(State().m_Variables.empty());
}

// A save that gives a name another type than the game uses: the fuel minimum's float must not
// land in the text.
TEST_F(SaveGameTest, AFuelSavedAsTextStaysText)
{
    HandSave save;
    save.variables = {StringVariable("V_PickupFuel", "full")};
    ASSERT_TRUE(Load(save));
    EXPECT_EQ(State().FindVariable("V_PickupFuel")->GetString(), "full");
    // The minimum is still attempted on the text variable; the attempt is turned down with this
    // one warning.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Game variable 'V_PickupFuel'"), 1);
}

TEST_F(SaveGameTest, ThirtySavedRewardFlagsOnTwentyEightRewardsApplyTheFirstTwentyEight)
{
    HandSave save;
    for (int i = 0; i < 30; ++i)
        save.rewards.push_back(i % 3 == 0);
    save.objects = {true, false};
    // Loaded before the rewards exist, as the flags have to wait in the state until the lists are
    // filled.
    ASSERT_TRUE(Load(save));
    // Both mismatches at once: 30 flags for 28 rewards, where the last two are dropped, and 2
    // flags for 3 objects, where the third keeps its own value.
    AddRewards(28, 3);
    RewardManager& rewards = RewardManager::Instance();
    rewards.m_RewardObjects[1]->m_bUnlocked = true; // unlocked by the reward file, the save says no
    rewards.m_RewardObjects[2]->m_bUnlocked = true; // beyond the save's flags: kept
    State().ApplyRewardFlags();
    State().ApplyRewardObjectFlags();
    for (int i = 0; i < 28; ++i) {
        EXPECT_EQ(rewards.m_Rewards[i]->m_bEarned, i % 3 == 0) << i;
        EXPECT_EQ(rewards.m_Rewards[i]->m_bShown, i % 3 == 0) << "an earned reward is not announced again";
    }
    EXPECT_TRUE(rewards.m_RewardObjects[0]->m_bUnlocked);
    EXPECT_FALSE(rewards.m_RewardObjects[1]->m_bUnlocked);
    EXPECT_TRUE(rewards.m_RewardObjects[2]->m_bUnlocked);
    // Applied flags are used up, so they cannot overwrite a reward gained later.
    EXPECT_TRUE(State().m_PendingRewardFlags.empty());
    EXPECT_TRUE(State().m_PendingRewardObjectFlags.empty());
}

TEST_F(SaveGameTest, TheWornSunglassIsRestoredUnchanged)
{
    // None, the first pair and the last pair: the whole permitted range for a list of two.
    for (int worn : {-1, 0, 1}) {
        HandSave save;
        save.sunglasses = {"Classic", "Aviator"};
        save.worn = worn;
        ASSERT_TRUE(Load(save)) << worn;
        EXPECT_EQ(State().m_iWornSunglass, worn);
        EXPECT_TRUE(State().HasSunglass("Aviator"));
        EXPECT_FALSE(State().HasSunglass("aviator"));
    }
}

struct DamagedSave
{
    // Becomes part of the test's name, for which GoogleTest accepts letters, digits and
    // underscores but no spaces.
    const char* name;
    std::function<void(HandSave&)> damage;
    const char* warning;
};

const char* const kDamaged = "Save game '";
const char* const kIncompatible = "Incompatible archive version!";

// Bytes() is called while cut is still 0 and so gives the full length: minus 4 leaves just the
// version, minus 2 half of it. A list of one pair permits index 0, so worn = 1 lies past its end,
// and -2 lies below the -1 for none. A version outside the accepted range has its own message; the
// other damage is reported under the save's name.
const DamagedSave kDamagedSaves[] = {
    {"last_byte_missing", [](HandSave& s) { s.cut = 1; }, kDamaged},
    {"cut_in_the_variables",
     [](HandSave& s) { s.variables = {FloatVariable("V_VanFuel", 1.0f)}, s.cut = 300; }, kDamaged},
    {"only_the_version", [](HandSave& s) { s.cut = s.Bytes().size() - 4; }, kDamaged},
    {"a_variable_count_the_file_cannot_hold", [](HandSave& s) { s.variableCount = 1000000; }, kDamaged},
    {"a_negative_variable_count", [](HandSave& s) { s.variableCount = -5; }, kDamaged},
    {"an_unknown_variable_tag",
     [](HandSave& s) {
         // A tag the loader does not know. It cannot tell how long such a value is, so it cannot
         // skip to the next field and has to give up the save.
         s.variables = {[](VArchive& ar) { ar << VFourCC("LONG") << "V_Van" << int32_t(1); }};
     },
     kDamaged},
    {"the_worn_pair_past_the_list", [](HandSave& s) { s.sunglasses = {"Classic"}, s.worn = 1; }, kDamaged},
    {"the_worn_pair_below_none", [](HandSave& s) { s.worn = -2; }, kDamaged},
    {"archive_version_0", [](HandSave& s) { s.archiveVersion = 0; }, kIncompatible},
    {"a_newer_archive_version", [](HandSave& s) { s.archiveVersion = Vision::GetArchiveVersion() + 1; },
     kIncompatible},
    {"empty", [](HandSave& s) { s.cut = s.Bytes().size(); }, kDamaged},
    {"cut_in_the_version", [](HandSave& s) { s.cut = s.Bytes().size() - 2; }, kDamaged},
};

class DamagedSaveTest : public SaveGameTest, public ::testing::WithParamInterface<DamagedSave>
{
};

TEST_P(DamagedSaveTest, FailsWithAWarningAndKeepsTheCurrentGame)
{
    // Must be in place before the load, so that there is a game to lose.
    GameState* pCurrent = Current();
    HandSave save;
    GetParam().damage(save);
    EXPECT_FALSE(Load(save));
    // The same object, not an equal copy: a failed load has to build its state apart and put it in
    // place only on success.
    EXPECT_EQ(Manager().m_pGameState, pCurrent);
    EXPECT_EQ(State().m_fCredits, 99.0f);
    // Exactly one warning, so a failure deep in the file is not reported again at each level above
    // it.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, GetParam().warning), 1);
    EXPECT_EQ(m_log.Count(VMessageLevel::Fatal), 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedSaveTest, ::testing::ValuesIn(kDamagedSaves),
                         [](const ::testing::TestParamInfo<DamagedSave>& info) { return info.param.name; });

TEST_F(SaveGameTest, AMissingFileIsReportedAndKeepsTheCurrentGame)
{
    GameState* pCurrent = Current();
    EXPECT_FALSE(Manager().LoadGame((m_dir / "Nowhere.sav").c_str()));
    EXPECT_FALSE(Manager().LoadAutosave()) << "no saves folder, no autosave";
    EXPECT_EQ(Manager().m_pGameState, pCurrent);
    // One message for each of the two attempts; the autosave fails in the same way as a named
    // file.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Couldn't open file!"), 2);
}

} // namespace
