// The player's character in a new game of the sample city, headless through the game module as a
// player starts it: he stands on the street at home, walks and runs by his sequences' motion,
// turns with the turn keys, stops at a block's wall and never sinks through the ground; and a
// pedestrian spawned beside him, left standing by the AI, holds his cup on the hand his folder chooses.
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/base/VVector.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VTransitionStateMachine.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/SpawnRequest.h"
#include "game/core/input/InputManager.h"
#include "game/population/AIManager.h"
#include "game/population/BoneAttachedEntity.h"
#include "game/population/CharacterAIController.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Player.h"
#include "support/GameFixture.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

constexpr int kFramesPerSecond = 60; // the headless frame
// tools/make_models.py: the player's paces.
constexpr float kWalkSpeed = 140.0f;
constexpr float kRunSpeed = 400.0f;
// tools/make_test_city.py: zone 0_1's first block, 1200 x 800, stands at 12500, 2500.
constexpr float kBlockWestWall = 12500.0f - 600.0f;
constexpr float kBlockY = 2500.0f;

class CharacterWalkTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
        Run();
        m_pCharacter = GameManager::Instance().m_pPlayer->GetCharacter();
        ASSERT_NE(m_pCharacter, nullptr);
    }
    void TearDown() override
    {
        for (int key : {VKEY_W, VKEY_D, VKEY_LSHIFT})
            Keyboard().SetKeyDown(key, false);
        GameFixture::TearDown();
    }
    static VKeyboard& Keyboard() { return VInputDeviceManager::Instance().GetKeyboard(); }
    glm::vec3 Where() const { return PositionOf(*m_pCharacter); }
    // Frames with the keys held, noting the lowest height he stood at.
    void Hold(std::initializer_list<int> keys, int iFrames)
    {
        for (int key : keys)
            Keyboard().SetKeyDown(key, true);
        for (int frame = 0; frame < iFrames; ++frame) {
            Run();
            m_fLowest = std::min(m_fLowest, Where().z);
        }
        for (int key : keys)
            Keyboard().SetKeyDown(key, false);
    }
    float Yaw() const
    {
        float euler[3];
        m_pCharacter->GetOrientation(euler);
        return euler[0];
    }

    KeyControlledCharacter* m_pCharacter = nullptr;
    float m_fLowest = 1e9f;
};

TEST_F(CharacterWalkTest, HeStandsOnTheStreetWalksAndRunsByHisSequencesAndTurnsWithTheTurnKeys)
{
    // He comes down onto the street at home and stays there.
    Hold({}, kFramesPerSecond);
    const glm::vec3 standing = Where();
    Hold({}, kFramesPerSecond);
    EXPECT_NEAR(Where().z, 0.0f, 1.0f);
    EXPECT_LT(glm::distance(Where(), standing), 0.5f);
    EXPECT_TRUE(m_pCharacter->GetPhysics()->IsOnGround());
    EXPECT_EQ(m_pCharacter->GetStateMachine()->GetStateName(), std::string("Idle"));

    // Walking: after the blend in, a second takes him the walk's stride along his facing.
    const glm::vec3 facing = DirectionOf(*m_pCharacter);
    Hold({VKEY_W}, kFramesPerSecond / 2);
    EXPECT_EQ(m_pCharacter->GetStateMachine()->GetStateName(), std::string("Walk"));
    glm::vec3 from = Where();
    Hold({VKEY_W}, kFramesPerSecond);
    glm::vec3 step = Where() - from;
    EXPECT_NEAR(glm::dot(step, facing), kWalkSpeed, kWalkSpeed * 0.05f);
    EXPECT_NEAR(glm::length(glm::vec2(step) - glm::vec2(facing) * glm::dot(step, facing)), 0.0f, 1.0f);

    // Running, with the run key held.
    Hold({VKEY_W, VKEY_LSHIFT}, kFramesPerSecond / 2);
    EXPECT_EQ(m_pCharacter->GetStateMachine()->GetStateName(), std::string("Run_Busdriver"));
    from = Where();
    Hold({VKEY_W, VKEY_LSHIFT}, kFramesPerSecond);
    step = Where() - from;
    EXPECT_NEAR(glm::dot(step, facing), kRunSpeed, kRunSpeed * 0.05f);

    // Letting go, he stops where he is.
    Hold({}, kFramesPerSecond);
    from = Where();
    Hold({}, kFramesPerSecond / 2);
    EXPECT_LT(glm::distance(Where(), from), 0.5f);

    // The turn key turns him by a twentieth of the mouse sensitivity each frame.
    const float yaw = Yaw();
    Hold({VKEY_D}, 30);
    const float turned = std::remainder(Yaw() - yaw, 360.0f);
    EXPECT_NEAR(turned, -30 * 0.05f * InputManager::Instance().mouseSensitivityX, 0.2f);
    EXPECT_NEAR(m_fLowest, 0.0f, 1.0f) << "he sank into the street";
}

TEST_F(CharacterWalkTest, HeStopsAtABlocksWallAndStaysOnTheStreet)
{
    const float at[3] = {kBlockWestWall - 400.0f, kBlockY, 0.0f}, east[3] = {1, 0, 0};
    m_pCharacter->SetPositionAndDirection(east, at);
    Hold({}, kFramesPerSecond / 2);
    Hold({VKEY_W, VKEY_LSHIFT}, 3 * kFramesPerSecond);
    const glm::vec3 stopped = Where();
    EXPECT_LT(stopped.x, kBlockWestWall);
    EXPECT_GT(stopped.x, kBlockWestWall - 30.0f) << "he did not reach the wall";
    EXPECT_NEAR(stopped.y, kBlockY, 1.0f);
    Hold({VKEY_W}, kFramesPerSecond);
    EXPECT_NEAR(Where().x, stopped.x, 1.0f) << "he went on into the block";
    EXPECT_NEAR(m_fLowest, 0.0f, 1.0f) << "he sank into the street";
}

TEST_F(CharacterWalkTest, APedestrianStandsWithHisCupOnTheHandHisFolderChooses)
{
    const struct
    {
        const char* szModel;
        const char* szHand;
    } cases[] = {{"Models\\Pedestrian\\AnnaL\\model", "Bip01 L Hand"},
                 {"Models\\Pedestrian\\Max\\model", "Bip01 R Hand"}};
    float y = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szModel);
        CharacterSpawnRequest request;
        request.type = VFourCC("PEDS");
        request.modelName = c.szModel;
        const glm::vec3 beside = Where() + glm::vec3(200.0f, y += 150.0f, 0.0f);
        FromVec3(beside, request.position);
        PostCreateCharacterMessage(request);
        Run();
        AnimatedCharacter_cl* pWalker = nullptr;
        VisEntityManager::Instance().ForEachEntity([&](VisBaseEntity_cl* pEntity) {
            auto* pCharacter = dynamic_cast<AnimatedCharacter_cl*>(pEntity);
            if (pCharacter && pCharacter->m_szModelName == c.szModel)
                pWalker = pCharacter;
        });
        ASSERT_NE(pWalker, nullptr);
        // Left to the AI he would walk off to the nearest pedestrian point; here he stands.
        AIManager::Instance().UnregisterAgent(pWalker->GetController());
        pWalker->SetHeldItem(AnimatedCharacter_cl::ITEM_CUP);
        Run(kFramesPerSecond);
        EXPECT_EQ(pWalker->GetController()->m_iMotion, CharacterAIController::MOTION_STAND);
        EXPECT_EQ(pWalker->GetStateMachine()->GetStateName(), std::string("Idle_Drink"));
        EXPECT_NEAR(pWalker->GetPosition()[2], 0.0f, 1.0f) << "not on the street";
        auto* pCup = dynamic_cast<BoneAttachedEntity*>(pWalker->GetHeldItem());
        ASSERT_NE(pCup, nullptr);
        EXPECT_STREQ(pCup->GetModelFile(), "Models\\Items\\Cup.MODEL");
        const int iHand = pWalker->GetMesh()->FindNode(c.szHand);
        EXPECT_EQ(pCup->m_iBone, iHand);
        glm::vec3 hand;
        glm::quat turn;
        ASSERT_TRUE(pWalker->GetBoneWorldTransform(iHand, hand, turn));
        EXPECT_LT(glm::distance(PositionOf(*pCup), hand), 20.0f) << "the cup is not at the hand";
        EXPECT_EQ(pCup->GetVisibleBitmask(), pWalker->GetVisibleBitmask());
    }
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

} // namespace
