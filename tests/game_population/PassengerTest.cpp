// The passenger character in a running game without a world: the fare class his appearance file
// names, the turning he takes from his controller's steering (none while he pays at the driver),
// and the card or the payment he plays at the fare box, whose end lets him leave it; and the
// passengers a new game of the sample city sends out.
#include "game/population/Passenger.h"
#include "engine/core/VTransitionStateMachine.h"
#include "engine/core/VisEntityManager.h"
#include "engine/physics/vPhysXObject.h"
#include "game/population/AIManager.h"
#include "game/population/PassengerAIController.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

// Without an extension this is the name the appearance is looked up by; Make adds ".model" to get
// the mesh file.
constexpr const char* kPaul = "Models\\Passengers\\Paul\\model"; // an adult with every sequence
constexpr int kFramesPerSecond = 60;

// The tests set the controller's fields by hand and call UpdateAnimation themselves, so what the
// passenger does with a given state is seen apart from the decisions that would lead to it.
class PassengerTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartGameWithoutSpawns();
    }

    // A passenger on Paul's model with the appearance file of that name.
    static Passenger* Make(const std::string& name = kPaul)
    {
        const float at[3] = {0, 0, 0};
        // The mesh is Paul's whatever the name, so a made-up rider with nothing but an appearance
        // file still has a body and sequences.
        const std::string model = std::string(kPaul) + ".model";
        const std::string properties = "m_szModelName=" + name;
        return static_cast<Passenger*>(VisEntityManager::Instance().CreateEntity(
            Passenger::s_Type.m_szName, at, model.c_str(), properties.c_str()));
    }
    // The yaw is the first of the three angles, in degrees; callers compare two of them through a
    // remainder, so a turn past the wrap does not matter.
    static float Yaw(const Passenger& passenger)
    {
        float euler[3];
        passenger.GetOrientation(euler);
        return euler[0];
    }
};

TEST_F(PassengerTest, TheAppearanceFilesTypeWordGivesTheFareClassAndAnythingElseAnAdult)
{
    // The word has to match exactly, capitals included. A file that cannot be parsed gives an
    // adult even where the word can be read in it, as in the row whose closing tag does not match.
    const struct
    {
        const char* name;
        const char* file; // null: none
        int type;
    } cases[] = {
        {"Youth", "<a><string type=\"youth\" sex=\"female\" /></a>", Passenger::TYPE_YOUTH},
        {"Senior", "<a><string type=\"senior\" /></a>", Passenger::TYPE_SENIOR},
        {"Disabled", "<a><string type=\"disabled\" /></a>", Passenger::TYPE_DISABLED},
        {"Med", "<a><string type=\"med\" /></a>", Passenger::TYPE_MEDICAL},
        {"Child", "<a><string type=\"child\" /></a>", Passenger::TYPE_ADULT},
        {"Capital", "<a><string type=\"Youth\" /></a>", Passenger::TYPE_ADULT},
        {"NoType", "<a><string sex=\"female\" /></a>", Passenger::TYPE_ADULT},
        {"Truncated", "<a><string type=\"sen", Passenger::TYPE_ADULT},
        {"Malformed", "<a><string type=\"youth\" /></b>", Passenger::TYPE_ADULT},
        {"Missing", nullptr, Passenger::TYPE_ADULT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Models\\Riders\\") + c.name;
        // The file is provided with forward slashes and ".xml", while the passenger is named with
        // backslashes and no extension, so the lookup has to bridge the two. The row with a null
        // file provides nothing and tests the default.
        if (c.file)
            ProvideFile(std::string("Models/Riders/") + c.name + ".xml", c.file);
        Passenger* pPassenger = Make(name);
        ASSERT_NE(pPassenger, nullptr);
        EXPECT_EQ(pPassenger->m_iPassengerType, c.type);
        EXPECT_EQ(pPassenger->m_iHeldItem, AnimatedCharacter_cl::ITEM_NONE);
    }
    // The walker's keys are read beside it.
    EXPECT_TRUE(Make("Models\\Riders\\Youth")->m_bFemale);
    // The sample passengers, one of each class.
    const struct
    {
        const char* name;
        int type;
    } samples[] = {{"Paul", Passenger::TYPE_ADULT},
                   {"Lena", Passenger::TYPE_YOUTH},
                   {"Greta", Passenger::TYPE_SENIOR},
                   {"Otto", Passenger::TYPE_DISABLED},
                   {"Mia", Passenger::TYPE_MEDICAL}};
    // Nothing is provided for these names, so the classes come from the sample set's own
    // appearance files. The mesh is still Paul's for all five.
    for (const auto& s : samples)
        EXPECT_EQ(Make(std::string("Models\\Passengers\\") + s.name + "\\model")->m_iPassengerType, s.type)
            << s.name;
}

TEST_F(PassengerTest, HeIsSetUpAsAShadowedWalkerWithAPassengersController)
{
    Passenger* pPassenger = Make();
    ASSERT_NE(pPassenger->GetPassengerController(), nullptr);
    EXPECT_TRUE(pPassenger->GetCastShadows());
    EXPECT_FALSE(pPassenger->m_bNoAI);
    EXPECT_TRUE(pPassenger->m_bSequencesLoaded);
    ASSERT_NE(pPassenger->GetPhysics(), nullptr);
    EXPECT_TRUE(pPassenger->GetPhysics()->IsCapsuleController());
    EXPECT_FLOAT_EQ(pPassenger->GetFarClipDistance(), 6000.0f);
    EXPECT_EQ(pPassenger->GetStateMachine()->GetStateName(), std::string("Idle"));
}

TEST_F(PassengerTest, HeTurnsByHisSteeringExceptWhilePayingAtTheDriver)
{
    Run();
    // At 60 frames a second this comes to 3 degrees.
    const float fFrameTurn = 180.0f / kFramesPerSecond; // degrees a frame at full steering
    const struct
    {
        int state;
        int action;
        float steer;
        // The turn is opposite in sign to the steer. On the way to a seat it is ten times the
        // steer: -0.05 gives 0.5, or 1.5 degrees, and 0.02 gives -0.2, or -0.6 degrees. A steer of
        // 0.005 is too small to turn him at all, and outside 0.5 already gives a full turn. While
        // he pays or has the buying action he does not turn, however hard the steer.
        float turn; // frames' worth of full turns
    } cases[] = {
        {PassengerAIController::MOVING_OUTSIDE, CharacterAIController::ACTION_IDLE, -1.0f, 1.0f},
        {PassengerAIController::MOVING_OUTSIDE, CharacterAIController::ACTION_IDLE, 0.5f, -1.0f},
        {PassengerAIController::MOVE_TO_SEAT, CharacterAIController::ACTION_IDLE, -0.05f, 0.5f},
        {PassengerAIController::MOVE_TO_SEAT, CharacterAIController::ACTION_IDLE, 0.02f, -0.2f},
        {PassengerAIController::MOVE_TO_SEAT, CharacterAIController::ACTION_IDLE, 0.005f, 0.0f},
        {PassengerAIController::PAYING, CharacterAIController::ACTION_IDLE, -1.0f, 0.0f},
        {PassengerAIController::PAYING, CharacterAIController::ACTION_IDLE, 0.3f, 0.0f},
        {PassengerAIController::MOVING_OUTSIDE, CharacterAIController::ACTION_BUY, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.steer);
        // A new passenger for each row keeps the state and the yaw of the row before out of the
        // measurement.
        Passenger* pPassenger = Make();
        PassengerAIController& controller = *pPassenger->GetPassengerController();
        controller.m_iState = c.state;
        controller.m_iAction = c.action;
        controller.m_fSteer = c.steer;
        const float fBefore = Yaw(*pPassenger);
        // Called once and directly, so the difference in yaw is the turn of a single update.
        pPassenger->UpdateAnimation();
        EXPECT_NEAR(std::remainder(Yaw(*pPassenger) - fBefore, 360.0f), c.turn * fFrameTurn, 1e-3f);
    }
}

TEST_F(PassengerTest, APayerPlaysThePaymentThroughAndMayThenLeaveTheFareBoxACardHolderShowsHisCard)
{
    for (bool bPays : {true, false}) {
        SCOPED_TRACE(bPays);
        Passenger* pPassenger = Make();
        PassengerAIController& controller = *pPassenger->GetPassengerController();
        // This puts him in the middle of the fare box scene, as if his controller had already
        // brought him there and started the sequence.
        controller.m_iState = PassengerAIController::PAYING;
        controller.m_bPays = bPays;
        controller.m_iAction = CharacterAIController::ACTION_BUY;
        controller.m_iPayStep = PassengerAIController::PAY_STEP_PLAYING;
        // He starts out as walking, so that standing at the end can only come from the payment
        // having ended.
        controller.m_iMotion = CharacterAIController::MOTION_WALK;
        int iFrames = 0;
        // The loop ends when the passenger himself drops the buying action, or after 240 frames,
        // twice the length of the payment. The card holder is expected to use up all of them.
        for (; iFrames < 4 * kFramesPerSecond && controller.m_iAction == CharacterAIController::ACTION_BUY;
             ++iFrames) {
            pPassenger->UpdateAnimation();
            // The update just made may be the one that ends the payment, so the sequence is
            // checked only while he is still buying.
            if (controller.m_iAction == CharacterAIController::ACTION_BUY)
                EXPECT_EQ(pPassenger->GetStateMachine()->GetStateName(), std::string(bPays ? "Pay" : "Card"));
            Run();
        }
        if (!bPays) {
            // Showing the card, he waits for his controller; the payment's step is not his.
            EXPECT_EQ(controller.m_iAction, CharacterAIController::ACTION_BUY);
            EXPECT_EQ(controller.m_iPayStep, PassengerAIController::PAY_STEP_PLAYING);
            continue;
        }
        // "Pay" lasts 2 s; then he stands idle and his pay step moves on.
        EXPECT_GT(iFrames, kFramesPerSecond * 3 / 2);
        EXPECT_EQ(controller.m_iAction, CharacterAIController::ACTION_IDLE);
        EXPECT_EQ(controller.m_iMotion, CharacterAIController::MOTION_STAND);
        EXPECT_EQ(controller.m_iPayStep, PassengerAIController::PAY_STEP_PAID);
        // Another step is left alone when the payment ends.
        controller.m_iAction = CharacterAIController::ACTION_BUY;
        // Any step other than the playing one will do here: the end of the payment moves only that
        // one on to paid.
        controller.m_iPayStep = 1;
        for (int i = 0; i < 4 * kFramesPerSecond && controller.m_iAction == CharacterAIController::ACTION_BUY;
             ++i) {
            pPassenger->UpdateAnimation();
            Run();
        }
        // The action ends with the sequence whatever the step was, so he does not stay stuck in
        // it.
        EXPECT_EQ(controller.m_iAction, CharacterAIController::ACTION_IDLE);
        EXPECT_EQ(controller.m_iPayStep, 1);
    }
}

// Headless through the game module: within the first game minute passengers of the sample set
// walk the passengers' points, each of his model's fare class, never more than their limit.
class PassengerGameTest : public GameFixture
{
protected:
    // Only what the menu needs is prepared here; the test starts the new game itself, so the
    // frames it counts begin with that game.
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
};

TEST_F(PassengerGameTest, ANewGameSendsOutSamplePassengersOfTheirFareClasses)
{
    StartNewGameFromMenu();
    const AIManager& ai = AIManager::Instance();
    // Two passengers are enough to go on, and the wait is capped at 60 * 60 = 3600 frames, one
    // minute of game time.
    for (int frame = 0; frame < 60 * kFramesPerSecond && ai.GetPassengerAgents().size() < 2; ++frame) {
        Run();
        // Checked after every frame and not just at the end, so going over the limit for a moment
        // fails too.
        ASSERT_LE(ai.GetLiveCount(AIController::KIND_PASSENGER), ai.GetLimit(AIController::KIND_PASSENGER));
    }
    // The loop also ends when the time runs out; this tells that apart from passengers having
    // come.
    ASSERT_GE(ai.GetPassengerAgents().size(), 2u) << "no passengers came";
    const std::map<std::string, int> types = {{"Paul", Passenger::TYPE_ADULT},
                                              {"Lena", Passenger::TYPE_YOUTH},
                                              {"Greta", Passenger::TYPE_SENIOR},
                                              {"Otto", Passenger::TYPE_DISABLED},
                                              {"Mia", Passenger::TYPE_MEDICAL}};
    for (const AIController* pAgent : ai.GetPassengerAgents()) {
        // The agent knows its character only by a more general type, so the cast also proves that
        // a passenger agent drives a real Passenger.
        const auto* pPassenger = dynamic_cast<const Passenger*>(pAgent->m_pCharacter);
        ASSERT_NE(pPassenger, nullptr);
        EXPECT_TRUE(pAgent->m_bStarted);
        EXPECT_EQ(pAgent->m_iKind, AIController::KIND_PASSENGER);
        ASSERT_NE(pPassenger->GetPhysics(), nullptr);
        const std::string& model = pPassenger->m_szModelName;
        // The whole model name is compared, so a model outside the sample set finds no entry and
        // fails below.
        const auto it = std::find_if(types.begin(), types.end(), [&](const auto& type) {
            return model == "Models\\Passengers\\" + type.first + "\\model";
        });
        // This has to stop the test before the next line, which would otherwise read through the
        // end iterator.
        ASSERT_NE(it, types.end()) << model;
        EXPECT_EQ(pPassenger->m_iPassengerType, it->second) << model;
    }
}

} // namespace
