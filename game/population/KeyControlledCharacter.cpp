#include "game/population/KeyControlledCharacter.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/input/InputActions.h"
#include "game/core/input/InputManager.h"
#include "game/gameplay/ConversationManager.h"
#include "game/gameplay/Sunglass.h"
#include "game/population/BoneAttachedEntity.h"
#include "game/population/CharacterAIController.h"

V_IMPLEMENT_TYPE(KeyControlledCharacter, AnimatedCharacter_cl)

namespace {

using Character = AnimatedCharacter_cl;

const Character::SequenceName PLAYER_SEQUENCES[] = {
    {Character::SEQUENCE_IDLE, "Idle", Character::SEQUENCE_BIT_IDLE},
    {Character::SEQUENCE_DRINK, "Idle_Drink", Character::SEQUENCE_BIT_DRINK},
    {Character::SEQUENCE_IDLE_LAMP, "Idle_Lamp", Character::SEQUENCE_BIT_LAMP},
    {Character::SEQUENCE_PICKUP, "Pickup", Character::SEQUENCE_BIT_PICKUP},
    {Character::SEQUENCE_TALK, "Talk", Character::SEQUENCE_BIT_TALK},
    {Character::SEQUENCE_LISTEN, "Listen", Character::SEQUENCE_BIT_LISTEN},
    {Character::SEQUENCE_TAKE, "Take", Character::SEQUENCE_BIT_TAKE},
    {Character::SEQUENCE_WALK, "Walk", Character::SEQUENCE_BIT_WALK},
    {Character::SEQUENCE_BACKWARD, "Walk_Backwards", Character::SEQUENCE_BIT_BACKWARD},
    {Character::SEQUENCE_WALK_LAMP, "Walk_Lamp", Character::SEQUENCE_BIT_LAMP},
    {Character::SEQUENCE_BACKWARD_LAMP, "Walk_Lamp_Backwards", Character::SEQUENCE_BIT_LAMP},
    {Character::SEQUENCE_RUN, "Run_Busdriver", Character::SEQUENCE_BIT_RUN},
    {Character::SEQUENCE_RUN_LAMP, "Run_Lamp_Busdriver", Character::SEQUENCE_BIT_LAMP},
};

constexpr float FAR_CLIP = 6000.0f;
constexpr const char* HEAD_BONE = "Bip01 Head";
// The turn keys turn him by this share of the mouse's sensitivity each frame.
constexpr float TURN_KEY_SHARE = 0.05f;
// The sunglasses on the head bone: turned to sit across the face, a little forward and up.
constexpr float SUNGLASSES_EULER[3] = {90, 0, 90};
const glm::vec4 SUNGLASSES_OFFSET(12.0f, 12.0f, 0.0f, 1.0f);

float Action(int iGroup, int iAction)
{
    return InputManager::Instance().GetActionValue(iGroup, iAction);
}

} // namespace

KeyControlledCharacter::KeyControlledCharacter() : AnimatedCharacter_cl(nullptr) {}

KeyControlledCharacter::~KeyControlledCharacter() = default;

void KeyControlledCharacter::InitFunction()
{
    m_iHeldItem = ITEM_NONE;
    SetCastShadows(true);
    LoadAppearance();
    LookUpSequences(PLAYER_SEQUENCES);
    CreatePhysics();
    if (vPhysXObject* pPhysics = GetPhysics()) {
        pPhysics->SetStepHeight(STEP_HEIGHT);
        pPhysics->SetCollisionBitmask(COLLISION_BITS);
    }
    CreateStateMachine();
    SetFarClipDistance(FAR_CLIP);
    m_bNoAI = true;
    const VisModel_cl* pModel = GetMesh();
    m_iHeadBone = pModel ? pModel->FindNode(HEAD_BONE) : -1;
    RemoveSunglasses();
}

void KeyControlledCharacter::DeInitFunction()
{
    RemoveSunglasses();
    AnimatedCharacter_cl::DeInitFunction();
}

void KeyControlledCharacter::ThinkFunction()
{
    if (GameManager::Instance().IsFadedOut())
        return;
    if (!m_bSelectionPose)
        UpdateMovement();
    Turn();
    MoveByAnimation();
    RideVehicle();
    AnimatedCharacter_cl::ThinkFunction();
}

// The camera that turns about him by the mouse, or that has the mouse for itself, leaves him be.
bool KeyControlledCharacter::IsMouseForCamera()
{
    const Camera* pCamera = GameManager::Instance().m_pActiveCamera;
    const auto* pPlayerCamera = dynamic_cast<const PlayerCamera*>(pCamera);
    return pCamera &&
           ((pCamera->m_iFlags & Camera::FLAG_YIELD) || (pPlayerCamera && pPlayerCamera->IsFreeLook()));
}

void KeyControlledCharacter::Turn()
{
    if (IsMouseForCamera())
        return;
    const InputManager& input = InputManager::Instance();
    float fTurn = input.GetMouseX();
    if (fTurn == 0.0f && m_fTurnInput != 0.0f)
        fTurn = m_fTurnInput * input.mouseSensitivityX * TURN_KEY_SHARE;
    if (fTurn == 0.0f)
        return;
    float euler[3];
    GetOrientation(euler);
    SetOrientation(euler[0] + fTurn, euler[1], euler[2]);
}

void KeyControlledCharacter::UpdateMovement()
{
    m_fTurnInput = 0.0f;
    if (ConversationManager::Instance().IsConversationRunning()) {
        PlayIdle();
        return;
    }
    const bool bOneShot =
        m_iAnimation == ANIMATION_PICKUP || m_iAnimation == ANIMATION_TAKE || m_iAnimation == ANIMATION_DRINK;
    if (bOneShot) {
        using Play = bool (AnimatedCharacter_cl::*)();
        const Play play = m_iAnimation == ANIMATION_PICKUP ? &Character::PlayPickup
                          : m_iAnimation == ANIMATION_TAKE ? &Character::PlayTake
                                                           : &Character::PlayDrink;
        if ((this->*play)())
            return;
        PlayIdle();
        return;
    }
    if (Action(InputManager::GROUP_MOVEMENT, MOVEMENT_LEFT) != 0.0f)
        m_fTurnInput = 1.0f;
    else if (Action(InputManager::GROUP_MOVEMENT, MOVEMENT_RIGHT) != 0.0f)
        m_fTurnInput = -1.0f;
    const bool bToggle = Action(InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_LAMP) != 0.0f;
    const bool bLamp = bToggle != (m_iAnimation == ANIMATION_LAMP);
    if (Action(InputManager::GROUP_MOVEMENT, MOVEMENT_FORWARD) != 0.0f) {
        if (Action(InputManager::GROUP_MOVEMENT, MOVEMENT_TOGGLE_RUN) != 0.0f)
            bLamp ? PlayRunLamp() : PlayRun();
        else
            bLamp ? PlayWalkLamp() : PlayWalk();
    } else if (Action(InputManager::GROUP_MOVEMENT, MOVEMENT_BACKWARD) != 0.0f) {
        bLamp ? PlayRunBackwardLamp() : PlayRunBackward();
    } else {
        bLamp ? PlayIdleLamp() : PlayIdle();
    }
}

glm::mat4 KeyControlledCharacter::GetHeadBoneMatrix() const
{
    glm::vec3 position(GetPosition()[0], GetPosition()[1], GetPosition()[2]);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    GetBoneWorldTransform(m_iHeadBone, position, rotation);
    glm::mat4 matrix = glm::mat4_cast(rotation);
    matrix[3] = glm::vec4(position, 1.0f);
    return matrix;
}

void KeyControlledCharacter::RemoveSunglasses()
{
    if (auto* pSunglasses = static_cast<BoneAttachedEntity*>(m_pSunglasses.Get())) {
        pSunglasses->DetachFromParent();
        pSunglasses->Detach();
        VisEntityManager::Instance().RemoveEntity(pSunglasses);
    }
    m_pSunglasses.Reset();
}

void KeyControlledCharacter::AttachSunglasses(const Sunglass* pSunglass)
{
    RemoveSunglasses();
    if (!pSunglass)
        return;
    static const float origin[3] = {0, 0, 0};
    auto* pSunglasses = static_cast<BoneAttachedEntity*>(VisEntityManager::Instance().CreateEntity(
        BoneAttachedEntity::s_Type.m_szName, origin, pSunglass->model.c_str()));
    if (!pSunglasses)
        return;
    pSunglasses->Attach(this, HEAD_BONE, BoneAttachedEntity::RotationOf(SUNGLASSES_EULER), SUNGLASSES_OFFSET);
    pSunglasses->AttachToParent(this);
    m_pSunglasses = pSunglasses;
}
