// The voice catalogue: its speakers, categories and file names from the fixed naming, the random
// pick within a category (drawn through VRandom; of two files the first), and the lines said flat
// or from a passenger, quietly nothing for a file that is not there.
#include "engine_base/ScopedDataDirectories.h"
#include "support/MessageCapture.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VRandom.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/environment/VoiceManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The managers used here are singletons, so whatever a test puts into them would still be there
// for the next one. SetUp fills the catalogue and TearDown empties it together with the sounds and
// entities. A test that adds state to another singleton has to undo it itself.
class VoiceManagerTest : public ::testing::Test
{
protected:
    // Building appends to the three lists, so the sizes the tests expect (11, 11 and 3) hold only
    // if the lists were empty before. The seed is set again for each test, which keeps its picks
    // independent of the tests that ran earlier.
    void SetUp() override
    {
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        Voices().BuildPassengerVoices();
        Voices().BuildPlayerAnswers();
        VRandom::Seed(VRandom::DEFAULT_SEED);
    }
    // The sounds are disposed before the entities are removed, so an attached voice is not left
    // pointing at a passenger that has gone. The voice lists are cleared because the next SetUp
    // would otherwise append a second set of speakers.
    void TearDown() override
    {
        VoiceManager::ClearVoiceList(Voices().m_MaleVoices);
        VoiceManager::ClearVoiceList(Voices().m_FemaleVoices);
        VoiceManager::ClearVoiceList(Voices().m_PlayerAnswers);
        Sounds().DisposeAllInstances();
        VisEntityManager::Instance().RemoveAll();
    }

    static VoiceManager& Voices() { return VoiceManager::Instance(); }
    static VSoundManager& Sounds() { return VSoundManager::Instance(); }
    // Puts a passenger on the x axis. The entity manager keeps the entity, and TearDown removes it
    // with RemoveAll, so a test must not delete the pointer.
    static VisBaseEntity_cl* Passenger(float x)
    {
        const float at[3] = {x, 0, 0};
        return VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
    }
    // The answer categories hold one file each, so this pick does not depend on the random state.
    // The mood and category are plain indices and are not checked: mood runs from 0 to 2, category
    // from 0 to 3.
    static const char* AnswerFile(int mood, int category)
    {
        return Voices().m_PlayerAnswers[size_t(mood)]->m_Categories[size_t(category)].GetRandomFile();
    }

    // As members, the scope and the message capture exist before SetUp adds the data directory,
    // and are destroyed only after TearDown has run.
    ScopedDataDirectories m_scope;
    MessageCapture m_log;
};

// The whole tree is derived from the speaker's number, the gender's suffix and the category's row.
// The third category of the first man is "...\\Male\\1m\\hallo\\", and its last file is "6.wav".
TEST_F(VoiceManagerTest, EachGenderHasElevenSpeakersOfSixCategories)
{
    // The rows are compared by position, so their order has to be the order in which the
    // categories are built. The count is the number of files, numbered from 1.
    const struct
    {
        const char* folder;
        int count;
    } categories[] = {{"day\\", 2},     {"evening\\", 2}, {"hallo\\", 6},
                      {"morning\\", 2}, {"ticket\\", 9},  {"weather\\", 6}};
    const struct
    {
        int gender;
        const char* folder;
        char suffix;
    } genders[] = {{VoiceManager::GENDER_MALE, "Sounds\\Voice\\Passengers\\Male\\", 'm'},
                   {VoiceManager::GENDER_FEMALE, "Sounds\\Voice\\Passengers\\Female\\", 'f'}};
    for (const auto& gender : genders) {
        const VoiceManager::VoiceList& list = Voices().GetPassengerVoices(gender.gender);
        // An ASSERT leaves the test on failure, so a list or category vector of the wrong size is
        // never indexed past its end below.
        ASSERT_EQ(list.size(), 11u);
        for (size_t n = 0; n < list.size(); ++n) {
            SCOPED_TRACE(std::string(gender.folder) + std::to_string(n + 1));
            // The container's name is the gender's folder, the same for all eleven speakers. The
            // speaker's own number appears only in the category folders.
            EXPECT_EQ(list[n]->m_sName, gender.folder);
            ASSERT_EQ(list[n]->m_Categories.size(), 6u);
            // The list counts from 0 but the folders count from 1, so index 6 of the women is
            // speaker "7f".
            const std::string speaker = gender.folder + std::to_string(n + 1) + gender.suffix + "\\";
            for (size_t c = 0; c < 6; ++c) {
                const VoiceCategory& category = list[n]->m_Categories[c];
                EXPECT_EQ(category.m_sFolder, speaker + categories[c].folder);
                ASSERT_EQ(category.m_Files.size(), size_t(categories[c].count));
                // With the size already checked, a last file named after the count shows that
                // numbering starts at 1: nine ticket files end in "9.wav", not "8.wav".
                EXPECT_EQ(category.m_Files.back(),
                          category.m_sFolder + std::to_string(categories[c].count) + ".wav");
            }
        }
    }
    // Full paths written out, so that the category constants are checked against the rows above as
    // well: CATEGORY_HALLO must be row 2, and file index 2 must be "3.wav".
    EXPECT_EQ(Voices().m_MaleVoices[0]->m_Categories[VoiceManager::CATEGORY_HALLO].m_Files[2],
              "Sounds\\Voice\\Passengers\\Male\\1m\\hallo\\3.wav");
    EXPECT_EQ(Voices().m_FemaleVoices[6]->m_Categories[VoiceManager::CATEGORY_TICKET].m_sFolder,
              "Sounds\\Voice\\Passengers\\Female\\7f\\ticket\\");
}

// The position in each array is the index the voice manager uses, so this test also fixes which
// number stands for which mood and which category.
TEST_F(VoiceManagerTest, ThePlayerHasThreeMoodsOfFourOneFileCategories)
{
    const char* moods[] = {"friendly", "neutral", "unfriendly"};
    const char* categories[] = {"day", "evening", "morning", "neutral"};
    ASSERT_EQ(Voices().m_PlayerAnswers.size(), 3u);
    for (int m = 0; m < 3; ++m) {
        const VoiceContainer& mood = *Voices().m_PlayerAnswers[size_t(m)];
        const std::string folder = std::string("Sounds\\Voice\\Player\\Answers\\") + moods[m] + "\\";
        EXPECT_EQ(mood.m_sName, folder);
        ASSERT_EQ(mood.m_Categories.size(), 4u);
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(folder + categories[c]);
            // The whole vector is compared, so a second file in an answer category fails here too.
            // The helper AnswerFile relies on there being just one.
            EXPECT_EQ(mood.m_Categories[size_t(c)].m_Files,
                      std::vector<std::string>{folder + categories[c] + "\\1.wav"});
        }
    }
    EXPECT_STREQ(AnswerFile(VoiceManager::MOOD_NEUTRAL, VoiceManager::ANSWER_MORNING),
                 "Sounds\\Voice\\Player\\Answers\\neutral\\morning\\1.wav");
}

// Clearing acts on the list it is given and leaves the other gender's speakers in place.
TEST_F(VoiceManagerTest, ClearingAListDeletesItsSpeakersAndBuildingAgainAppends)
{
    VoiceManager::ClearVoiceList(Voices().m_FemaleVoices);
    EXPECT_TRUE(Voices().m_FemaleVoices.empty());
    EXPECT_EQ(Voices().m_MaleVoices.size(), 11u);
    // SetUp has already built three moods and nothing has cleared them, so a second build makes 3
    // + 3 = 6.
    Voices().BuildPlayerAnswers();
    EXPECT_EQ(Voices().m_PlayerAnswers.size(), 6u);
}

// With more than one file the draw is taken modulo the count less one, so the last file is never
// picked: three files give 1 or 2, two files give 1. A single file cannot go through that formula,
// whose divisor would be zero, and is still picked.
TEST_F(VoiceManagerTest, APickIsTheOnlyFileOrOneOfAllButTheLastDrawnThroughVRandom)
{
    const struct
    {
        const char* name;
        int count;
        std::set<int> picked; // file numbers
    } cases[] = {
        {"none", 0, {}},
        {"one", 1, {1}},
        {"two", 2, {1}},
        {"three", 3, {1, 2}},
        {"nine", 9, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VoiceCategory category("Sounds\\Voice\\Test\\", c.count);
        std::set<int> picked;
        // A thousand draws are far more than needed to meet all eight possible numbers of the
        // largest case, and the fixed seed gives the same draws on every run. The sets can
        // therefore be compared for equality, not just for containment.
        for (int i = 0; i < 1000; ++i) {
            const char* szFile = category.GetRandomFile();
            // An empty category answers with a null pointer. The set stays empty, as its row
            // expects.
            if (c.count == 0) {
                ASSERT_EQ(szFile, nullptr);
                continue;
            }
            ASSERT_NE(szFile, nullptr);
            const std::string file = szFile;
            ASSERT_EQ(file.rfind("Sounds\\Voice\\Test\\", 0), 0u) << file;
            // The folder prefix is 18 characters long, so the rest is a name such as "3.wav".
            // std::stoi stops at the dot and returns 3.
            picked.insert(std::stoi(file.substr(18)));
        }
        EXPECT_EQ(picked, c.picked);
    }

    // The same seed gives the same lines.
    const VoiceCategory& ticket = Voices().m_MaleVoices[0]->m_Categories[VoiceManager::CATEGORY_TICKET];
    std::vector<std::string> first, second;
    // Both runs start from the same seed and take twenty picks in the same order, so any
    // randomness from outside VRandom would show up as a difference.
    for (std::vector<std::string>* run : {&first, &second}) {
        VRandom::Seed(7);
        for (int i = 0; i < 20; ++i)
            run->push_back(ticket.GetRandomFile());
    }
    EXPECT_EQ(first, second);
    // The first number after seeding is read, then the seed is set again so that GetRandomFile
    // meets that same number. Ticket has nine files, so draw % 8 is an index from 0 to 7, the
    // files "1.wav" to "8.wav". A pick that drew an extra number first would break this.
    VRandom::Seed(7);
    const int draw = VRandom::Rand();
    VRandom::Seed(7);
    EXPECT_EQ(ticket.GetRandomFile(), ticket.m_Files[size_t(draw % 8)]);
}

// A flat voice returns no handle to the caller, so the test finds it as instance 0 of the sound
// manager, which was empty before.
TEST_F(VoiceManagerTest, AFlatVoiceIsAOneShotOfTheVoiceGroupThatStartsAtOnce)
{
    VoiceManager::PlayVoice(AnswerFile(VoiceManager::MOOD_FRIENDLY, VoiceManager::ANSWER_DAY));
    ASSERT_EQ(Sounds().GetInstanceCount(), 1);
    // This reference is not used after the updates below, when the sound may have been released.
    const VSoundObject& sound = *Sounds().GetInstance(0);
    EXPECT_EQ(sound.GetGroup(), VSoundManager::GROUP_VOICE);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_FALSE(sound.IsPositional());
    EXPECT_FALSE(sound.IsLooped());
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
    // Said once, it leaves the sound manager.
    for (int i = 0; i < 100 && Sounds().GetInstanceCount() > 0; ++i)
        Sounds().Update(0.1f);
    EXPECT_EQ(Sounds().GetInstanceCount(), 0);
}

// Different files and opposite places are used, so one voice replacing the other or sharing its
// entity would be noticed. AnswerFile(0, 0) is the friendly day answer, AnswerFile(2, 3) the
// unfriendly neutral one.
TEST_F(VoiceManagerTest, TwoAttachedVoicesPlayEachFromItsOwnPassenger)
{
    VisBaseEntity_cl* pFirst = Passenger(100);
    VisBaseEntity_cl* pSecond = Passenger(-100);
    VSoundObject* pOne = VoiceManager::PlayVoiceAttached(AnswerFile(0, 0), pFirst);
    VSoundObject* pTwo = VoiceManager::PlayVoiceAttached(AnswerFile(2, 3), pSecond);
    ASSERT_NE(pOne, nullptr);
    ASSERT_NE(pTwo, nullptr);
    EXPECT_EQ(Sounds().GetInstanceCount(), 2);
    for (const VSoundObject* pSound : {pOne, pTwo}) {
        EXPECT_EQ(pSound->GetGroup(), VSoundManager::GROUP_VOICE);
        EXPECT_TRUE(pSound->IsPlaying());
        EXPECT_TRUE(pSound->IsPositional());
        EXPECT_EQ(pSound->GetFadeMinDistance(), 100.0f);
        EXPECT_EQ(pSound->GetFadeMaxDistance(), 1500.0f);
    }
    EXPECT_EQ(pOne->GetAttachedEntity(), pFirst);
    EXPECT_EQ(pTwo->GetAttachedEntity(), pSecond);
    // The passengers move after their voices have started. One Update must bring the sounds to the
    // new places, and the y of 600 and z of 80 show that more than the x axis is followed.
    pFirst->SetPosition(500, 600, 0);
    pSecond->SetPosition(-700, 0, 80);
    Sounds().Update(0.01f);
    EXPECT_FLOAT_EQ(pOne->GetPosition()[0], 500.0f);
    EXPECT_FLOAT_EQ(pOne->GetPosition()[1], 600.0f);
    EXPECT_FLOAT_EQ(pTwo->GetPosition()[0], -700.0f);
    EXPECT_FLOAT_EQ(pTwo->GetPosition()[2], 80.0f);
}

TEST_F(VoiceManagerTest, AFileThatIsNotThereIsSaidByNobody)
{
    // The passengers' lines have no files in the sample data set.
    const char* szMissing =
        Voices().m_MaleVoices[0]->m_Categories[VoiceManager::CATEGORY_HALLO].GetRandomFile();
    // A named file that cannot be loaded costs one warning per call, flat or attached, and leaves
    // no instance behind. The count therefore goes from 1 to 2 with the attached attempt.
    VoiceManager::PlayVoice(szMissing);
    EXPECT_EQ(Sounds().GetInstanceCount(), 0);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    EXPECT_EQ(VoiceManager::PlayVoiceAttached(szMissing, Passenger(0)), nullptr);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 2);
    EXPECT_EQ(Sounds().GetInstanceCount(), 0);

    // An empty category's pick, or no passenger to say it.
    VoiceManager::PlayVoice(nullptr);
    // An empty name is treated like a null one: no instance is made.
    VoiceManager::PlayVoice("");
    EXPECT_EQ(VoiceManager::PlayVoiceAttached(nullptr, Passenger(0)), nullptr);
    // The file exists here, so the null result comes from the missing passenger alone. The line is
    // not said flat instead.
    EXPECT_EQ(VoiceManager::PlayVoiceAttached(AnswerFile(0, 0), nullptr), nullptr);
    EXPECT_EQ(Sounds().GetInstanceCount(), 0);
}

// Loads the three moods' four answers, twelve files, from the sample data. The other tests use
// these as the lines that can really be played, so a missing one would make them fail for the
// wrong reason.
TEST_F(VoiceManagerTest, EveryAnswerOfTheCatalogueIsInTheDataSet)
{
    for (const auto& pMood : Voices().m_PlayerAnswers)
        for (const VoiceCategory& category : pMood->m_Categories)
            for (const std::string& file : category.m_Files) {
                SCOPED_TRACE(file);
                EXPECT_NE(Sounds().LoadResource(file.c_str()), nullptr);
            }
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

} // namespace
