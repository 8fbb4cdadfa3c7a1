// The animated characters of the sample data set in a running game without a world: which
// sequences each model offers, what each play operation makes of the character, the operations
// that wait for him to stand, the one-shots, the hand an item goes to, the umbrella in the rain,
// the push answered to a touched body and the pose an archive keeps.
#include "engine/base/VArchive.h"
#include "engine/base/VRandom.h"
#include "engine/core/VTransitionStateMachine.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXContactReport.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/environment/WeatherManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/BoneAttachedEntity.h"
#include "game/population/CharacterAIController.h"
#include "game/population/KeyControlledCharacter.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Character = AnimatedCharacter_cl;
using Play = bool (AnimatedCharacter_cl::*)();

// The folder name ends in L, which is what puts her items in the left hand. Renaming it would
// change the hand test's expectation.
constexpr const char* kAnna = "Models\\Pedestrian\\AnnaL\\model"; // left-handed, every sequence
constexpr const char* kMax = "Models\\Pedestrian\\Max\\model";    // no run, sit, card or umbrella
constexpr const char* kPlayer = "Models\\Characters\\Player\\Player";
// Max with his "Talk" renamed "sit": he sits, and cannot talk, run backwards or step aside.
constexpr const char* kSitter = "Models\\Sitter\\model";
// A call of Run() without arguments is counted as one frame of this rate. The one-shot test turns
// seconds into frames with it, so the two must agree.
constexpr int kFramesPerSecond = 60;

// Gives the tests a started game without spawns and the Sitter model made from Max's files. Make
// creates a character through the entity manager, while State and Loops read what his state
// machine plays, so the tests judge a play operation by its outcome as well as by its notes.
class AnimatedCharacterTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartGameWithoutSpawns();
        // The model is three files that belong together, so they are copied under one new name.
        // The text replaced below is looked for in each of them, and a file without it is copied
        // as it stands.
        for (const char* szExtension : {".model", ".xml", ".vTransition"}) {
            std::ifstream max(std::string(SOLVARA_DATA_DIR) + "/Models/Pedestrian/Max/model" + szExtension);
            std::stringstream text;
            text << max.rdbuf();
            std::string sitter = text.str();
            // The key is part of the pattern, so a mere mention of Talk elsewhere in the text is
            // left alone. Just the first match is replaced.
            const std::string talk = "\"name\": \"Talk\"";
            if (sitter.find(talk) != std::string::npos)
                sitter.replace(sitter.find(talk), talk.size(), "\"name\": \"sit\"");
            // This has to come before a test calls Make(kSitter). Make asks for the model with
            // backslashes and an upper-case extension, so finding this file relies on a lookup
            // that ignores both differences.
            ProvideFile(std::string("Models/Sitter/model") + szExtension, sitter);
        }
    }
    void TearDown() override
    {
        // The weather manager is a singleton that outlives the fixture. Without this reset, rain
        // set by one test would still fall in the next and change what its characters hold.
        WeatherManager::Instance().m_fRainFade = 0.0f;
        GameFixture::TearDown();
    }

    // A character of the class on the model, its appearance and table those of szName unless
    // szModelFile gives another model.
    template <class T = AnimatedCharacter_cl>
    static T* Make(const char* szName, const char* szModelFile = nullptr)
    {
        const float at[3] = {0, 0, 0};
        // Callers leave the extension off, because the same name also serves as the m_szModelName
        // property. Make("L\\model", kAnna) thus loads Anna's model but keeps L\model as the name
        // by which the hand is chosen.
        const std::string model = std::string(szModelFile ? szModelFile : szName) + ".MODEL";
        const std::string properties = std::string("m_szModelName = ") + szName;
        // The cast is unchecked. It holds because the class is asked for by the name in T's own
        // type record, so T must be a class registered under that name.
        return static_cast<T*>(VisEntityManager::Instance().CreateEntity(T::s_Type.m_szName, at,
                                                                         model.c_str(), properties.c_str()));
    }
    // The states carry the names of the sequences they play, which lets the tests compare this
    // directly with a sequence name.
    static std::string State(const Character& character)
    {
        return character.GetStateMachine()->GetStateName();
    }
    // Asks the control playing now, so call it after the play operation and on a character whose
    // model has loaded. The active control is used without a null check.
    static bool Loops(const Character& character)
    {
        return character.GetStateMachine()->GetActiveControl()->IsLooped();
    }
};

TEST_F(AnimatedCharacterTest, EachModelOffersTheSequencesItHasAndAMissingOneLeavesItsBitClear)
{
    // Whole masks are compared, so a bit set by mistake fails the test just as a missing one does.
    EXPECT_EQ(Make(kAnna)->m_iSequenceBits, 0x1F9Fu);
    // The sitter's expectation below starts from this value. Renaming Talk costs him 0x1000, and
    // 0x1683 less 0x1000 is 0x0683, to which the sitting bits are added.
    EXPECT_EQ(Make(kMax)->m_iSequenceBits, 0x1683u);
    // The sitter's "sit" sets the walk's, the backward run's and the side steps' bits.
    EXPECT_EQ(Make(kSitter)->m_iSequenceBits, 0x0683u | Character::SEQUENCE_BITS_SIT);
    KeyControlledCharacter* pPlayer = Make<KeyControlledCharacter>(kPlayer);
    EXPECT_EQ(pPlayer->m_iSequenceBits, 0x3F00Fu);
    // One sequence index can stand for different names: running is Run_Busdriver for the player
    // but Run for Anna, and going backwards is Walk_Backwards for him but Run_Bwd for her.
    EXPECT_EQ(pPlayer->GetSequence(Character::SEQUENCE_RUN)->GetName(), "Run_Busdriver");
    EXPECT_EQ(pPlayer->GetSequence(Character::SEQUENCE_BACKWARD)->GetName(), "Walk_Backwards");
    EXPECT_EQ(pPlayer->GetSequence(Character::SEQUENCE_SIT), nullptr);
    // What follows holds for a pedestrian and the player alike. No play operation has been called
    // yet, so Idle is the state in which a character is created.
    for (Character* pCharacter : {Make(kAnna), static_cast<Character*>(pPlayer)}) {
        EXPECT_TRUE(pCharacter->m_bSequencesLoaded);
        EXPECT_EQ(State(*pCharacter), "Idle");
        EXPECT_EQ(pCharacter->GetAnimConfig(), pCharacter->GetStateMachine()->GetTransitionMixer());
        // An assertion that ends the test, since the next lines go through this pointer.
        ASSERT_NE(pCharacter->GetPhysics(), nullptr);
        EXPECT_TRUE(pCharacter->GetPhysics()->IsCapsuleController());
        EXPECT_FLOAT_EQ(pCharacter->GetPhysics()->GetActor()->GetMass(), 70.0f);
        EXPECT_FLOAT_EQ(pCharacter->GetFarClipDistance(), 6000.0f);
    }
    EXPECT_EQ(pPlayer->GetPhysics()->GetCollisionBitmask(), 126u);
    EXPECT_TRUE(pPlayer->m_bNoAI);
    EXPECT_TRUE(pPlayer->GetCastShadows());
    // The player is steered by input, so he has no controller. Code that walks over characters has
    // to allow for null here.
    EXPECT_EQ(pPlayer->GetController(), nullptr);
    EXPECT_EQ(pPlayer->m_iHeadBone, pPlayer->GetMesh()->FindNode("Bip01 Head"));
    // Kept last so that it covers every character made above. Max and the sitter lack several
    // sequences, and a missing one must be passed over without a warning.
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(AnimatedCharacterTest, EachPlayOperationPlaysItsSequenceAndNotesWhatTheCharacterDoes)
{
    // A row names the operation and what it must leave behind. The rows cover both classes because
    // the lamp, pick-up, take and drink sequences are played on the player's model.
    const struct
    {
        const char* szModel;
        Play play;
        const char* szSequence;
        bool moving;
        // In these rows 0 is standing, 1 walking, 2 going backwards and 3 running. Sitting,
        // checked after the loop, is 6.
        int motion;
        // Tells apart operations with the same motion: 1 is the cup, 2 the umbrella, 3 the bag and
        // 11 the lamp, whether he stands, walks or runs. The one-shots and the talk have numbers
        // of their own.
        int animation;
        uint32_t item;
        // Needed beside the sequence name: PlayIdleCup and PlayDrink both play Idle_Drink, but the
        // first loops with a cup in the hand and the second runs once with no item.
        bool loop;
    } cases[] = {
        {kAnna, &Character::PlayIdle, "Idle", false, 0, 0, Character::ITEM_NONE, true},
        {kAnna, &Character::PlayIdleCup, "Idle_Drink", false, 0, 1, Character::ITEM_CUP, true},
        {kAnna, &Character::PlayIdleUmbrella, "Idle_Umbrella", false, 0, 2, Character::ITEM_UMBRELLA, true},
        {kAnna, &Character::PlayIdleBag, "Idle_Bag", false, 0, 3, Character::ITEM_BAG, true},
        {kAnna, &Character::PlayWalk, "Walk", true, 1, 0, Character::ITEM_NONE, true},
        {kAnna, &Character::PlayWalkUmbrella, "Walk_Umbrella", true, 1, 2, Character::ITEM_UMBRELLA, true},
        {kAnna, &Character::PlayWalkCup, "Walk_Cup", true, 1, 1, Character::ITEM_CUP, true},
        {kAnna, &Character::PlayWalkBag, "Walk_Bag", true, 1, 3, Character::ITEM_BAG, true},
        {kAnna, &Character::PlayRun, "Run", true, 3, 0, Character::ITEM_NONE, true},
        {kAnna, &Character::PlayRunUmbrella, "Run_Umbrella", true, 3, 2, Character::ITEM_UMBRELLA, true},
        {kAnna, &Character::PlayRunCup, "Run_Cup", true, 3, 1, Character::ITEM_CUP, true},
        {kAnna, &Character::PlayRunBag, "Run_Bag", true, 3, 3, Character::ITEM_BAG, true},
        {kAnna, &Character::PlayRunBackward, "Run_Bwd", true, 2, 0, Character::ITEM_NONE, true},
        {kAnna, &Character::PlayPay, "Pay", false, 0, 4, Character::ITEM_NONE, false},
        {kAnna, &Character::PlayCard, "Card", false, 0, 5, Character::ITEM_NONE, false},
        {kAnna, &Character::PlayTalk, "Talk", false, 0, 6, Character::ITEM_NONE, true},
        {kPlayer, &Character::PlayIdleLamp, "Idle_Lamp", false, 0, 11, Character::ITEM_LAMP, true},
        {kPlayer, &Character::PlayWalkLamp, "Walk_Lamp", true, 1, 11, Character::ITEM_LAMP, true},
        {kPlayer, &Character::PlayRunLamp, "Run_Lamp_Busdriver", true, 3, 11, Character::ITEM_LAMP, true},
        {kPlayer, &Character::PlayRunBackwardLamp, "Walk_Lamp_Backwards", true, 2, 11, Character::ITEM_LAMP,
         true},
        {kPlayer, &Character::PlayRunBackward, "Walk_Backwards", true, 2, 0, Character::ITEM_NONE, true},
        {kPlayer, &Character::PlayPickup, "Pickup", false, 0, 8, Character::ITEM_NONE, false},
        {kPlayer, &Character::PlayTake, "Take", false, 0, 9, Character::ITEM_NONE, false},
        {kPlayer, &Character::PlayDrink, "Idle_Drink", false, 0, 12, Character::ITEM_NONE, false},
    };
    // A new character for each row keeps the item and motion of one operation from leaking into
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szSequence);
        // This compares addresses, not text. It works because the rows copy the constant kPlayer
        // itself; an equal string written out in a row might not match.
        Character* pCharacter =
            c.szModel == kPlayer ? Make<KeyControlledCharacter>(c.szModel) : Make(c.szModel);
        EXPECT_TRUE((pCharacter->*c.play)());
        EXPECT_EQ(State(*pCharacter), c.szSequence);
        EXPECT_EQ(pCharacter->m_bMoving, c.moving);
        EXPECT_EQ(pCharacter->m_iMotionKind, c.motion);
        EXPECT_EQ(pCharacter->m_iAnimation, c.animation);
        EXPECT_EQ(pCharacter->m_iHeldItem, c.item);
        // The kind noted and the entity in the hand must agree: an entity exists exactly when the
        // kind is not ITEM_NONE.
        EXPECT_EQ(pCharacter->GetHeldItem() != nullptr, c.item != Character::ITEM_NONE);
        EXPECT_EQ(Loops(*pCharacter), c.loop);
    }
    // Sitting keeps what the hand holds.
    Character* pAnna = Make(kAnna);
    // The bag is taken first so that there is something to keep. With empty hands the last check
    // could not tell keeping an item from clearing it.
    pAnna->PlayIdleBag();
    pAnna->PlaySit();
    EXPECT_EQ(State(*pAnna), "sit");
    EXPECT_EQ(pAnna->m_iMotionKind, 6);
    EXPECT_EQ(pAnna->m_iAnimation, 7);
    EXPECT_EQ(pAnna->m_iHeldItem, Character::ITEM_BAG);
}

// An operation that finds no sequence must change neither the state nor the notes. It still
// answers true, so true alone does not prove that anything plays.
TEST_F(AnimatedCharacterTest, APlayOperationWhoseSequenceIsMissingLeavesTheCharacterAsHeWas)
{
    const struct
    {
        const char* szModel;
        Play play;
        const char* szWhat;
    } cases[] = {
        // Max has the walk, whose bit the sitting's test takes for his sitting.
        {kMax, &Character::PlaySit, "sit without sit"},
        {kMax, &Character::PlayRun, "run"},
        {kMax, &Character::PlayCard, "card"},
        {kMax, &Character::PlayWalkUmbrella, "umbrella"},
        // The sitter's sitting sets the bits of the backward run it lacks.
        {kSitter, &Character::PlayRunBackward, "backward without Run_Bwd"},
        // The pedestrians have no lamp.
        {kAnna, &Character::PlayWalkLamp, "lamp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Character* pCharacter = Make(c.szModel);
        // The bag gives the starting point values that differ from the plain idle: animation 3 and
        // ITEM_BAG. An operation that wrongly fell back to Idle would show up in both.
        pCharacter->PlayIdleBag();
        EXPECT_TRUE((pCharacter->*c.play)());
        EXPECT_EQ(State(*pCharacter), "Idle_Bag");
        EXPECT_FALSE(pCharacter->m_bMoving);
        EXPECT_EQ(pCharacter->m_iMotionKind, 0);
        EXPECT_EQ(pCharacter->m_iAnimation, 3);
        EXPECT_EQ(pCharacter->m_iHeldItem, Character::ITEM_BAG);
    }
    // A model that does not load has no sequences: every operation does nothing.
    Character* pNone = Make("Models\\Missing\\model");
    // With no bits set, no operation finds its sequence. Walking again answers true, and the
    // character must not be noted as moving, or he would count as walking without an animation.
    EXPECT_EQ(pNone->m_iSequenceBits, 0u);
    EXPECT_TRUE(pNone->PlayWalk());
    EXPECT_FALSE(pNone->m_bMoving);
}

TEST_F(AnimatedCharacterTest, TheStillOperationsWaitForTheCharacterToStand)
{
    const struct
    {
        Play play;
        // True for an operation that may not interrupt a moving character. The idles have false
        // because they are the way to stop him.
        bool still;
        const char* szName;
    } cases[] = {
        {&Character::PlayPay, true, "Pay"},
        {&Character::PlayCard, true, "Card"},
        {&Character::PlayTalk, true, "Talk"},
        {&Character::PlayIdle, false, "Idle"},
        {&Character::PlayIdleBag, false, "Idle_Bag"},
        {&Character::PlayIdleUmbrella, false, "Idle_Umbrella"},
        // A walker with a cup stops like the others when his controller stands him.
        {&Character::PlayIdleCup, false, "Idle_Drink"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        Character* pAnna = Make(kAnna);
        // Walking with a cup sets m_bMoving and gives a state name that no row expects from its
        // own operation, so a refused operation is easy to recognise.
        pAnna->PlayWalkCup();
        // The answer is true whether the operation waits or plays. A caller can therefore repeat
        // the call until the character stands.
        EXPECT_TRUE((pAnna->*c.play)());
        // Pay, for example, leaves Walk_Cup playing and the character moving, while Idle_Bag
        // replaces the walk and clears m_bMoving.
        EXPECT_EQ(State(*pAnna), c.still ? "Walk_Cup" : c.szName);
        EXPECT_EQ(pAnna->m_bMoving, c.still);
    }
    // The player's pick-up, take and drink wait as well.
    for (Play play : {&Character::PlayPickup, &Character::PlayTake, &Character::PlayDrink}) {
        KeyControlledCharacter* pPlayer = Make<KeyControlledCharacter>(kPlayer);
        pPlayer->PlayWalk();
        (pPlayer->*play)();
        EXPECT_EQ(State(*pPlayer), "Walk");
    }
}

TEST_F(AnimatedCharacterTest, AOneShotAnswersTrueWhileItPlaysAndFalseOnceItHasEnded)
{
    const struct
    {
        const char* szModel;
        Play play;
        // Length of the sequence in the sample data. It has to follow the models if they are made
        // anew with other lengths.
        float seconds; // tools/make_models.py
    } cases[] = {
        {kAnna, &Character::PlayPay, 2.0f},      {kAnna, &Character::PlayCard, 1.5f},
        {kPlayer, &Character::PlayPickup, 1.5f}, {kPlayer, &Character::PlayTake, 1.2f},
        {kPlayer, &Character::PlayDrink, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Character* pCharacter =
            c.szModel == kPlayer ? Make<KeyControlledCharacter>(c.szModel) : Make(c.szModel);
        int frames = 0;
        // The same operation both starts the one-shot and asks after it, so it is called once a
        // frame until it answers false. The limit of 600 frames turns an operation that never ends
        // into a failure instead of a hang.
        while ((pCharacter->*c.play)() && frames < 10 * kFramesPerSecond) {
            Run();
            ++frames;
        }
        // A sequence of 2 seconds must take from 119 to 150 frames: one frame less than its length
        // for rounding, and up to half a second more.
        EXPECT_GE(frames, int(c.seconds * kFramesPerSecond) - 1);
        EXPECT_LE(frames, int(c.seconds * kFramesPerSecond) + kFramesPerSecond / 2);
        EXPECT_FALSE(Loops(*pCharacter));
        // Asking again after the end must not start the sequence over, or a caller that polls
        // would see it repeat for ever.
        EXPECT_FALSE((pCharacter->*c.play)()) << "it did not stay ended";
    }
    // A loop never ends.
    Character* pAnna = Make(kAnna);
    // Polls for 180 frames, as a controller would, and stops at the first false.
    for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
        ASSERT_TRUE(pAnna->PlayTalk());
        Run();
    }
}

TEST_F(AnimatedCharacterTest, AnItemGoesToTheLeftHandOfAFolderEndingInLAndElseToTheRight)
{
    // The rule looks at the end of the folder name before the last separator. "Lmodel" and "L"
    // have no folder and the last name is empty, so these fall to the right hand.
    const struct
    {
        const char* szName;
        const char* szHand;
    } cases[] = {
        {kAnna, "Bip01 L Hand"},    {kMax, "Bip01 R Hand"}, {"L\\model", "Bip01 L Hand"},
        {"Lmodel", "Bip01 R Hand"}, {"L", "Bip01 R Hand"},  {"", "Bip01 R Hand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Every character has the lamp, whatever his appearance gives him.
        Character* pCharacter = Make(c.szName, kAnna);
        pCharacter->SetHeldItem(Character::ITEM_LAMP);
        // The cast gives null both for an empty hand and for an item of another class, so the
        // assertion below covers the two cases.
        auto* pLamp = dynamic_cast<BoneAttachedEntity*>(pCharacter->GetHeldItem());
        ASSERT_NE(pLamp, nullptr);
        const int iHand = pCharacter->GetMesh()->FindNode(c.szHand);
        EXPECT_EQ(pLamp->m_iBone, iHand);
        EXPECT_STREQ(pLamp->GetModelFile(), "Models\\Items\\lamp.MODEL");
        EXPECT_STREQ(pLamp->GetObjectKey(), "item");
        EXPECT_FLOAT_EQ(pLamp->GetFarClipDistance(), 5000.0f);
        // One frame has to pass so that the lamp is moved to the bone's present pose before the
        // positions are compared.
        Run();
        glm::vec3 hand;
        glm::quat turn;
        ASSERT_TRUE(pCharacter->GetBoneWorldTransform(iHand, hand, turn));
        // The offset is given in the hand's own axes, so it is turned with the bone before it is
        // added to the hand's position.
        const glm::vec3 expected = hand + turn * glm::vec3(12, 1, 5);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(pLamp->GetPosition()[i], expected[i], 0.5f) << i;
        // The smart pointer holds a reference of its own. The light can then still be asked
        // whether it is in the scene after the character has let go of it.
        const VSmartPtr<VisLightSource_cl> pLight = pCharacter->GetLampLight();
        ASSERT_NE(pLight.GetPtr(), nullptr);
        EXPECT_EQ(pLight->GetType(), VisLightSource_cl::TYPE_SPOTLIGHT);
        EXPECT_FLOAT_EQ(pLight->GetRadius(), 2000.0f);
        EXPECT_FLOAT_EQ(pLight->GetProjectionAngle(), 30.0f);
        EXPECT_FLOAT_EQ(pLight->GetMultiplier(), 2.0f);
        EXPECT_EQ(pLight->GetParent(), pLamp);
        EXPECT_EQ(pLight->GetProjectionTexture(), "Textures\\spot_001.dds");
        // Putting the lamp away takes its light with it.
        pCharacter->SetHeldItem(Character::ITEM_NONE);
        EXPECT_EQ(pCharacter->GetLampLight(), nullptr);
        EXPECT_FALSE(pLight->IsInScene());
    }
    // An item the appearance does not give makes nothing.
    Character* pMax = Make(kMax);
    // Max's appearance has no umbrella. The kind must stay ITEM_NONE, as a kind without an entity
    // would break the agreement that the play test checks.
    pMax->SetHeldItem(Character::ITEM_UMBRELLA);
    EXPECT_EQ(pMax->m_iHeldItem, Character::ITEM_NONE);
    EXPECT_EQ(pMax->GetHeldItem(), nullptr);
}

TEST_F(AnimatedCharacterTest, RainOpensAnUmbrellaOnEvenDrawsOnceAndItsEndDrawsANewItem)
{
    const struct
    {
        bool raining;
        // m_bRainDecided before the update. It makes the draw happen once per change of weather:
        // rain with the flag set, or dry weather with it clear, leaves the item alone.
        bool decided;
        uint32_t holding;
        unsigned seed;
        bool decidedAfter;
        const char* szWhat;
    } cases[] = {
        {true, false, Character::ITEM_CUP, 1, true, "rain starts"},
        {true, false, Character::ITEM_CUP, 2, true, "rain starts"},
        {true, false, Character::ITEM_CUP, 3, true, "rain starts"},
        {true, true, Character::ITEM_CUP, 1, true, "still raining"},
        {false, true, Character::ITEM_UMBRELLA, 1, false, "rain ends"},
        {false, true, Character::ITEM_UMBRELLA, 5, false, "rain ends"},
        {false, false, Character::ITEM_CUP, 1, false, "dry"},
    };
    // The order matters, since the draw modulo 3 is the index. The umbrella is absent, so the end
    // of the rain cannot hand one out.
    const uint32_t random[] = {Character::ITEM_NONE, Character::ITEM_CUP, Character::ITEM_BAG};
    int umbrellas = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szWhat) + " " + std::to_string(c.seed));
        Character* pAnna = Make(kAnna);
        pAnna->SetHeldItem(c.holding);
        pAnna->m_bRainDecided = c.decided;
        // Any fade above zero would do for rain; zero is dry.
        WeatherManager::Instance().m_fRainFade = c.raining ? 0.5f : 0.0f;
        VRandom::Seed(c.seed);
        // Looks ahead at the number the update will draw. Seeding again afterwards puts the
        // generator back, so the first number drawn in UpdateAnimation is this one; a draw added
        // before the decision there would upset the expectation.
        const int draw = VRandom::Rand();
        VRandom::Seed(c.seed);
        pAnna->UpdateAnimation();
        uint32_t expected = c.holding;
        // A draw of 48 gives 8 and then 0, so the umbrella opens; 37 gives 7 and then 1, so the
        // cup stays. At the end of rain 37 modulo 3 is 1, which is the cup.
        if (c.raining && !c.decided && draw % 10 % 2 == 0)
            expected = Character::ITEM_UMBRELLA;
        else if (!c.raining && c.decided)
            expected = random[draw % 3];
        EXPECT_EQ(pAnna->m_iHeldItem, expected);
        EXPECT_EQ(pAnna->m_bRainDecided, c.decidedAfter);
        umbrellas += pAnna->m_iHeldItem == Character::ITEM_UMBRELLA;
    }
    // Umbrellas can come just from the three rows where rain starts. If seeds 1 to 3 all drew odd
    // numbers, the loop would pass without ever opening one, and this check catches that.
    EXPECT_GT(umbrellas, 0) << "the seeds drew no even number";
    // Outside the rain an umbrella plays as no item: standing, the plain idle puts it away.
    Character* pAnna = Make(kAnna);
    pAnna->SetHeldItem(Character::ITEM_UMBRELLA);
    WeatherManager::Instance().m_fRainFade = 0.0f;
    // He stands in dry weather, so the update chooses the plain idle, and playing that empties the
    // hand.
    pAnna->UpdateAnimation();
    EXPECT_EQ(State(*pAnna), "Idle");
    EXPECT_EQ(pAnna->m_iHeldItem, Character::ITEM_NONE);
}

TEST_F(AnimatedCharacterTest, ATouchedDynamicBodyIsAnsweredWithThePushUnlessTheControlBitSaysNo)
{
    Character* pAnna = Make(kAnna);
    const float at[3] = {300, 0, 0};
    VisBaseEntity_cl* pCrate = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at);
    vPhysXObject crate(pCrate), wall(nullptr);
    const float centre[3] = {0, 0, 50}, half[3] = {50, 50, 50};
    // The push is answered for a dynamic body, so the crate needs its body before the reports name
    // it.
    ASSERT_TRUE(crate.CreateDynamicBox(centre, half, 50.0f, 0.0f));
    const struct
    {
        vPhysXObject* pOther;
        uint32_t flags;
        int answer;
    } cases[] = {
        {&crate, 0, vPhysXContactReport::ANSWER_PUSH},
        {&crate, Character::CONTROL_NO_CONTACT_ANSWER, vPhysXContactReport::ANSWER_NONE},
        {nullptr, 0, vPhysXContactReport::ANSWER_NONE}, // the world's static geometry
    };
    for (const auto& c : cases) {
        // A new report for each row, so that an answer left from the row before cannot pass for
        // this one's.
        vPhysXContactReport report;
        // The character's capsule is both the object and the controller of the first side; the
        // second side is what he touched, and null there stands for static geometry.
        report.m_Colliders[0].m_pObject = pAnna->GetPhysics();
        report.m_Colliders[0].m_pController = pAnna->GetPhysics();
        report.m_Colliders[1].m_pObject = c.pOther;
        pAnna->m_iControlFlags = c.flags;
        // The message carries the report's address as an integer. The character writes his answer
        // into that same report, so it must stay alive until the call returns.
        pAnna->MessageFunction(vPhysXModule::MESSAGE_CONTACT, reinterpret_cast<intptr_t>(&report), 0);
        EXPECT_EQ(report.m_iAnswer, c.answer);
    }
}

TEST_F(AnimatedCharacterTest, ThePoseAnArchiveKeepsPlacesTheCharacterAndHisCapsule)
{
    Character* pAnna = Make(kAnna);
    // Three different coordinates and a direction along y reveal swapped axes and a pose that was
    // never applied.
    const float at[3] = {120, -40, 30}, towards[3] = {0, 1, 0};
    pAnna->SetPositionAndDirection(towards, at);
    VArchive out;
    pAnna->SerializePose(out);
    // The copy is another model created at the origin, so a matching pose can have come from the
    // archive alone.
    Character* pCopy = Make(kMax);
    VArchive in;
    in.OpenForLoadingFromMemory(out.GetBytes());
    // The same function saves and loads, going by the archive's mode, so both directions keep one
    // order of fields.
    pCopy->SerializePose(in);
    float foot[3];
    pCopy->GetPhysics()->GetActor()->GetGlobalPosition(foot);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pCopy->GetPosition()[i], at[i], 1e-3f) << i;
        // The first column of the rotation matrix is the direction the character faces.
        EXPECT_NEAR(pCopy->GetRotationMatrix().m[i][0], towards[i], 1e-3f) << i;
    }
    // The capsule is a separate body and must be moved along with the entity, otherwise he would
    // collide where he stood before loading. The height is not compared here.
    EXPECT_NEAR(foot[0], at[0], 1e-3f);
    EXPECT_NEAR(foot[1], at[1], 1e-3f);
}

} // namespace
