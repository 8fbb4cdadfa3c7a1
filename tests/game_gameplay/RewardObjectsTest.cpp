// The unlockable vehicles of Strings\Rewards\Rewards.xml as the reward manager reads them at every
// scene load: their fields, the AN440 unlocked from the start, a save's flags over that, the
// lookups by name and by prefab, and a file that is missing, cut short, malformed or counts more
// than it holds.
#include "game/gameplay/RewardManager.h"

#include "engine_base/ScopedDataDirectories.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisEngineEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Puts a reward file into a temporary data directory, sends the RewardManager singleton the
// scene-loaded event and inspects the list of objects it builds. Each load discards the old list
// and reads the file again, then lays the flags pending in the current GameState, if there is one,
// over the defaults. Pointers returned by the lookups therefore belong to the list and last no
// longer than it does. The cases vary the file, the pending flags or the counts, and check the
// list together with the number and level of the messages.
constexpr const char* kTwoBuses =
    "<rewardFile>\n"
    "  <rewards count=\"0\" />\n"
    "  <objects count=\"2\">\n"
    "    <object name=\"AN440\" category=\"BUS\" desc=\"City bus\" "
    "prefab=\"Prefabs\\Vehicles\\CityBus.prefab\"\n"
    "            credits=\"0\" badReward=\"0\" cancelReward=\"0\" cancelCredits=\"0\" "
    "screenTexture=\"s.tga\"\n"
    "            objectTexture=\"o.tga\" objectLength=\"12 m\" seats=\"38\" rewardCount=\"0\" />\n"
    "    <object name=\"AN460\" category=\"ARTICULATED_BUS\" prefab=\"Prefabs\\Vehicles\\Long.prefab\"\n"
    "            credits=\"25000.5\" badReward=\"4\" cancelReward=\"5\" cancelCredits=\"1500\"\n"
    "            rewardCount=\"2\" rewards=\"2,3\" />\n"
    "  </objects>\n"
    "</rewardFile>\n";

class RewardObjectsTest : public ::testing::Test
{
protected:
    RewardObjectsTest()
    {
        std::filesystem::create_directories(m_dir / "Strings/Rewards");
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
    }
    // Both managers outlive the test. The game state is held by a plain pointer, so it is deleted
    // and reset here; where a test made none, deleting null does nothing.
    ~RewardObjectsTest() override
    {
        Rewards().m_RewardObjects.clear();
        delete GameStateManager::Instance().m_pGameState;
        GameStateManager::Instance().m_pGameState = nullptr;
    }
    static RewardManager& Rewards() { return RewardManager::Instance(); }
    void Provide(const std::string& text) const
    {
        // Replaces the file of an earlier case. The stream closes at the end of the statement,
        // before a load can read it.
        std::ofstream(m_dir / "Strings/Rewards/Rewards.xml") << text;
    }
    static void SceneLoaded()
    {
        // Calls the handler directly, so other listeners to the event stay out of the test.
        IVisCallbackDataObject_cl data(&VisEngineEvents::OnAfterSceneLoaded);
        Rewards().OnHandleCallback(&data);
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& pObject : Rewards().m_RewardObjects)
            names.push_back(pObject->m_szName);
        return names;
    }

    // Declared first, so it exists before the constructor body adds a directory and is destroyed
    // after the temporary folder.
    ScopedDataDirectories m_directories;
    TempDir m_dir;
    MessageCapture m_log;
};

TEST_F(RewardObjectsTest, EveryFieldIsReadInFileOrderAndOnlyTheAN440IsUnlocked)
{
    Provide(kTwoBuses);
    SceneLoaded();
    ASSERT_EQ(Names(), (std::vector<std::string>{"AN440", "AN460"}));
    const RewardObject& first = *Rewards().m_RewardObjects[0];
    const RewardObject& second = *Rewards().m_RewardObjects[1];
    EXPECT_TRUE(first.m_bUnlocked);
    EXPECT_FALSE(second.m_bUnlocked);
    EXPECT_EQ(first.m_szCategory, "BUS");
    EXPECT_EQ(first.m_szDesc, "City bus");
    EXPECT_EQ(first.m_szPrefab, "Prefabs\\Vehicles\\CityBus.prefab");
    EXPECT_EQ(first.m_szScreenTexture, "s.tga");
    EXPECT_EQ(first.m_szObjectTexture, "o.tga");
    EXPECT_EQ(first.m_szObjectLength, "12 m");
    EXPECT_EQ(first.m_szSeats, "38");
    // A rewardCount of 0 with no rewards attribute gives an empty list and no warning.
    EXPECT_TRUE(first.m_RequiredRewards.empty());
    EXPECT_FLOAT_EQ(second.m_fCredits, 25000.5f);
    EXPECT_EQ(second.m_iBadReward, 4);
    EXPECT_EQ(second.m_iCancelReward, 5);
    EXPECT_FLOAT_EQ(second.m_fCancelCredits, 1500.0f);
    // The two numbers are split at the comma, as many as rewardCount says.
    EXPECT_EQ(second.m_RequiredRewards, (std::vector<int>{2, 3}));
    EXPECT_EQ(second.m_szDesc, "") << "a missing text is empty";
    // Absent attributes are normal: the second object has no desc, seats or textures and still
    // causes no message.
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(RewardObjectsTest, ObjectsAreFoundByTheirExactNameOrPrefab)
{
    Provide(kTwoBuses);
    SceneLoaded();
    RewardManager& rewards = Rewards();
    // The lookup returns the stored object itself, not a copy, hence the comparison of addresses.
    EXPECT_EQ(rewards.FindRewardObject("AN460"), rewards.m_RewardObjects[1].get());
    EXPECT_EQ(rewards.FindRewardObject("an460"), nullptr);
    // A null name is a permitted argument and finds nothing.
    EXPECT_EQ(rewards.FindRewardObject(nullptr), nullptr);
    EXPECT_EQ(rewards.FindRewardObjectByPrefab("Prefabs\\Vehicles\\CityBus.prefab"),
              rewards.m_RewardObjects[0].get());
    EXPECT_EQ(rewards.FindRewardObjectByPrefab("Prefabs\\Vehicles\\citybus.prefab"), nullptr);
    EXPECT_EQ(rewards.FindRewardObjectByPrefab("AN440"), nullptr) << "a name is no prefab";
}

TEST_F(RewardObjectsTest, ASavesFlagsOverrideTheDefaultAndTheWorldsEndEmptiesTheList)
{
    Provide(kTwoBuses);
    GameStateManager::Instance().m_pGameState = new GameState(true);
    // One flag per object in file order, the reverse of the defaults: AN440 becomes locked and
    // AN460 unlocked. They must be in place before the load, which uses them up.
    GameStateManager::Instance().m_pGameState->m_PendingRewardObjectFlags = {0, 1};
    SceneLoaded();
    EXPECT_FALSE(Rewards().m_RewardObjects[0]->m_bUnlocked);
    EXPECT_TRUE(Rewards().m_RewardObjects[1]->m_bUnlocked);
    SceneLoaded(); // the next world reads the file afresh, without the save's flags
    ASSERT_EQ(Names().size(), 2u) << "a second load adds to the first";
    // The flags went with the first load, so the AN440 rule applies again.
    EXPECT_TRUE(Rewards().m_RewardObjects[0]->m_bUnlocked);
    IVisCallbackDataObject_cl unload(&VisEngineEvents::OnWorldDeInit);
    Rewards().OnHandleCallback(&unload);
    EXPECT_TRUE(Rewards().m_RewardObjects.empty());
}

TEST_F(RewardObjectsTest, AFileThatDoesNotReadLeavesNoObjectsAndSaysSo)
{
    // The level tells the causes apart: System when there is no file, Warning when there is one
    // that cannot be parsed. The message begins the same in both. The cut at 160 characters falls
    // inside the first object, after its prefab and before its credits.
    const struct
    {
        const char* name;
        bool present;
        std::string text;
        VMessageLevel level;
    } cases[] = {
        {"missing", false, "", VMessageLevel::System},
        {"empty", true, "", VMessageLevel::Warning},
        {"cut short", true, std::string(kTwoBuses).substr(0, 160), VMessageLevel::Warning},
        {"not XML", true, "AN440,BUS,0\n", VMessageLevel::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_dir / "Strings/Rewards/Rewards.xml");
        if (c.present)
            Provide(c.text);
        // A leftover object, so that the empty list below proves the failed load cleared it and
        // did not merely add nothing.
        Rewards().m_RewardObjects.push_back(std::make_unique<RewardObject>()); // a world's before
        // The log is emptied for each case, since the count of 1 is meant for this load alone.
        m_log.Clear();
        SceneLoaded();
        EXPECT_TRUE(Rewards().m_RewardObjects.empty());
        EXPECT_EQ(m_log.CountStartingWith(c.level, "GameState - cannot open: Strings\\Rewards\\Rewards.xml"),
                  1);
    }
}

TEST_F(RewardObjectsTest, CountsBeyondWhatIsThereReadWhatIsThereWithAWarning)
{
    // A count is an upper limit. More entries than counted are dropped silently; fewer give one
    // warning and keep what was found. An absent or negative count reads nothing, without a
    // warning. One entry that is no number empties the whole reward list: "7,x" does not leave the
    // 7. The enormous case warns twice, once for the objects and once for the rewards, and the
    // count must not be used to size memory in advance.
    const struct
    {
        const char* name;
        const char* objects;
        std::vector<std::string> names;
        std::vector<int> required; // of the first object
        int warnings;
    } cases[] = {
        {"five counted, two there",
         "<objects count=\"5\"><object name=\"A\" /><object name=\"B\" /></objects>",
         {"A", "B"},
         {},
         1},
        {"one counted, two there",
         "<objects count=\"1\"><object name=\"A\" /><object name=\"B\" /></objects>",
         {"A"},
         {},
         0},
        {"no count", "<objects><object name=\"A\" /></objects>", {}, {}, 0},
        {"negative count", "<objects count=\"-3\"><object name=\"A\" /></objects>", {}, {}, 0},
        {"no objects element", "<rewards count=\"0\" />", {}, {}, 0},
        {"four rewards counted, two listed",
         "<objects count=\"1\"><object name=\"A\" rewardCount=\"4\" rewards=\"7,8\" /></objects>",
         {"A"},
         {7, 8},
         1},
        {"one reward counted, two listed",
         "<objects count=\"1\"><object name=\"A\" rewardCount=\"1\" rewards=\"7,8\" /></objects>",
         {"A"},
         {7},
         0},
        {"rewards counted, none listed",
         "<objects count=\"1\"><object name=\"A\" rewardCount=\"3\" /></objects>",
         {"A"},
         {},
         1},
        {"rewards that are no numbers",
         "<objects count=\"1\"><object name=\"A\" rewardCount=\"2\" rewards=\"7,x\" /></objects>",
         {"A"},
         {},
         1},
        {"an enormous count",
         "<objects count=\"2147483647\"><object name=\"A\" rewardCount=\"2147483647\" "
         "rewards=\"1\" /></objects>",
         {"A"},
         {1},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The root is called file here and rewardFile above; its name does not matter to the
        // reader.
        Provide(std::string("<file>") + c.objects + "</file>");
        m_log.Clear();
        SceneLoaded();
        EXPECT_EQ(Names(), c.names);
        // Several cases expect no objects, and then there is no first one to index.
        if (!Rewards().m_RewardObjects.empty()) {
            EXPECT_EQ(Rewards().m_RewardObjects[0]->m_RequiredRewards, c.required);
        }
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), c.warnings);
    }
}

TEST_F(RewardObjectsTest, TheShippedCatalogueGivesTheCityBusAndLocksASecondBus)
{
    // The temporary directory holds no reward file in this test, so the lookup goes on to the data
    // directory added here.
    VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
    SceneLoaded();
    const RewardObject* pCityBus = Rewards().FindRewardObject("AN440");
    ASSERT_NE(pCityBus, nullptr);
    EXPECT_TRUE(pCityBus->m_bUnlocked);
    EXPECT_EQ(pCityBus->m_szCategory, "BUS");
    EXPECT_EQ(Rewards().FindRewardObjectByPrefab("CityBus"), pCityBus) << "its prefab is the city bus's type";
    // The category must equal "BUS", so an object of category ARTICULATED_BUS would not count.
    const auto locked =
        std::count_if(Rewards().m_RewardObjects.begin(), Rewards().m_RewardObjects.end(),
                      [](const auto& p) { return p->m_szCategory == "BUS" && !p->m_bUnlocked; });
    EXPECT_GE(locked, 1);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

} // namespace
