/*
 * Lets the player steer his character on foot and looks after what goes with it: footstep loops,
 * water, the way back to a footpath, the walked distance and the sunglasses. Each think reads the
 * keys into an animation and a turn, turns him, and then lets the animation's root motion walk the
 * capsule, so the order of these steps matters. Contact reports supply the ground's material
 * between thinks, and the next think loads the loops that belong to it. There is no controller;
 * the animation last played, m_iAnimation, also serves as the memory of a running one-shot and of
 * the lamp.
 */
#include "game/population/KeyControlledCharacter.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisCollisionToolkit_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/effects/VisMirror_cl.h"
#include "engine/physics/vPhysXContactReport.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/app/GameManager.h"
#include "game/core/camera/PlayerCamera.h"
#include "game/core/input/InputActions.h"
#include "game/core/input/InputManager.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/ConversationManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/Sunglass.h"
#include "game/gameplay/Variable.h"
#include "game/population/BoneAttachedEntity.h"
#include "game/population/CharacterAIController.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"

#include <glm/geometric.hpp>

#include <algorithm>

V_IMPLEMENT_TYPE(KeyControlledCharacter, AnimatedCharacter_cl)

namespace {

using Character = AnimatedCharacter_cl;

// Slots not listed here, such as those for the cup, bag, umbrella and sitting, stay null for the
// player, and their play operations then do nothing. Four rows share the lamp bit, so the slot,
// not the bit, tells whether a particular lamp sequence exists.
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

// The footstep loops: "Sounds\Walk\" + material + one of these.
constexpr const char* FOOTSTEP_FOLDER = "Sounds\\Walk\\";
constexpr const char* WALK_FILE = "Walk.wav";
constexpr const char* RUN_FILE = "Run.wav";
constexpr int FOOTSTEP_RESOURCE_FLAGS = 256;
// The loops are created silent; PlayFootsteps starts and stops them as his motion changes.
constexpr int FOOTSTEP_INSTANCE_FLAGS =
    VSoundObject::FLAG_LOOPED | VSoundObject::FLAG_KEEP | VSoundObject::FLAG_CREATE_STOPPED;
constexpr int FOOTSTEP_PRIORITY = 128;
// What he stands on is traced from a little above his feet to well below them.
constexpr float GROUND_TRACE_ABOVE = 2.0f;
constexpr float GROUND_TRACE_BELOW = 100.0f;
// A footpath point farther than this is none.
constexpr float RESET_SEARCH_DISTANCE = 1e9f;
constexpr const char* WALK_DISTANCE_VARIABLE = "V_WalkDist";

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
    // The capsule has to exist before its step height and collision bits can be set, so this
    // follows CreatePhysics.
    if (vPhysXObject* pPhysics = GetPhysics()) {
        pPhysics->SetStepHeight(STEP_HEIGHT);
        pPhysics->SetCollisionBitmask(COLLISION_BITS);
    }
    CreateStateMachine();
    SetFarClipDistance(FAR_CLIP);
    m_bNoAI = true;
    // Looked up once and kept. Without a game state or the variable the pointer is null and
    // CountWalkDistance counts nothing.
    const GameState* pState = GameStateManager::Instance().m_pGameState;
    m_pWalkDistance = pState ? pState->FindVariable(WALK_DISTANCE_VARIABLE) : nullptr;
    const VisModel_cl* pModel = GetMesh();
    m_iHeadBone = pModel ? pModel->FindNode(HEAD_BONE) : -1;
    RemoveSunglasses();
}

void KeyControlledCharacter::DeInitFunction()
{
    // The loops are attached to this entity and the sunglasses follow its head, so both go before
    // the base class tears the character down.
    DisposeFootstepSounds();
    RemoveSunglasses();
    AnimatedCharacter_cl::DeInitFunction();
}

void KeyControlledCharacter::ThinkFunction()
{
    // While the screen is faded out the whole think is skipped, the base class's included, so he
    // neither moves nor reacts to keys.
    if (GameManager::Instance().IsFadedOut())
        return;
    // In the selection pose the movement keys are not read, but the steps below still run, so the
    // mouse can turn him.
    if (!m_bSelectionPose)
        UpdateMovement();
    // Needs the turn input UpdateMovement has just set, and comes before MoveByAnimation because
    // the root motion is turned by his facing; the other way round he would walk a frame in the
    // old direction.
    Turn();
    UpdateFootstepSounds();
    MoveByAnimation();
    if (m_pWalkSound && m_pRunSound)
        PlayFootsteps();
    // Runs after the move so that the flags describe where he now stands. Being under water resets
    // him without a key and without asking MayResetPosition, which guards only the key below.
    CheckWater();
    if (m_iControlFlags & CONTROL_UNDER_WATER)
        ResetPosition();
    if (Action(InputManager::GROUP_INTERACTION, INTERACTION_RESET_POSITION) != 0.0f && MayResetPosition())
        ResetPosition();
    CountWalkDistance();
    RideVehicle();
    AnimatedCharacter_cl::ThinkFunction();
}

void KeyControlledCharacter::MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB)
{
    // Only notes the ground; the report still goes on to the base class, which answers touched
    // dynamic bodies.
    if (iID == vPhysXModule::MESSAGE_CONTACT && iParamA)
        TakeGroundMaterial(*reinterpret_cast<const vPhysXContactReport*>(iParamA));
    AnimatedCharacter_cl::MessageFunction(iID, iParamA, iParamB);
}

// The engine has no terrain: plain ground is a static mesh whose surfaces name no material.
void KeyControlledCharacter::TakeGroundMaterial(const vPhysXContactReport& report)
{
    const vPhysXObject* pPhysics = GetPhysics();
    if (vPhysXModule::GetContactKind(report, pPhysics) != vPhysXModule::CONTACT_STATIC)
        return;
    // He may be either of the report's two colliders, so the ground is the one that is not his.
    const vPhysXCollider& other =
        report.m_Colliders[0].m_pObject == pPhysics ? report.m_Colliders[1] : report.m_Colliders[0];
    // When the mesh has no surface beneath his feet, as with a wall he brushes, the material noted
    // earlier stays. Only an empty name, from a surface that names none or before anything was
    // noted, turns into TERRAIN below.
    if (VisStaticMeshInstance_cl* pMesh = VisStaticMeshInstance_cl::FromCollisionUserData(other.m_pUserData))
        if (const VisSurface_cl* pGround = SurfaceUnderFeet(*pMesh))
            m_szGroundMaterial = pGround->GetUserData(MATERIAL_KEY);
    if (m_szGroundMaterial.empty())
        m_szGroundMaterial = TERRAIN;
}

// The nearest of the mesh's surfaces along his up axis, from a little above his feet down.
const VisSurface_cl* KeyControlledCharacter::SurfaceUnderFeet(VisStaticMeshInstance_cl& mesh) const
{
    static const float up[3] = {0, 0, 1};
    float axis[3];
    // His own up axis is used instead of the world's, so the trace follows him when he is tilted.
    // Upright at height 50 it runs from 52 down to -50.
    GetRotationMatrix().Transform(up, axis);
    const float* at = GetPosition();
    float above[3], below[3];
    for (int i = 0; i < 3; ++i) {
        above[i] = at[i] + axis[i] * GROUND_TRACE_ABOVE;
        below[i] = at[i] - axis[i] * GROUND_TRACE_BELOW;
    }
    const VisSurface_cl* pGround = nullptr;
    // Starts at the full length of the trace, 2 + 100 = 102, so a hit at its very end still
    // counts. Submeshes without a surface are passed over, and of two equally near the later one
    // wins.
    float fNearest = GROUND_TRACE_ABOVE + GROUND_TRACE_BELOW;
    for (int i = 0; i < mesh.GetSubmeshInstanceCount(); ++i) {
        const VisStaticSubmeshInstance_cl* pSubmesh = mesh.GetSubmeshInstance(i);
        float fDistance = 0.0f;
        if (VisCollisionToolkit_cl::TraceLineSubmesh(above, below, *pSubmesh, fDistance) &&
            fDistance <= fNearest && pSubmesh->GetSurface()) {
            fNearest = fDistance;
            pGround = pSubmesh->GetSurface();
        }
    }
    return pGround;
}

// A material names files in the footsteps' folder only: one that could reach out of it, or
// into a folder below it, sounds as plain ground.
const std::string& KeyControlledCharacter::GetSoundMaterial() const
{
    // Static because the method returns a reference, which has to outlive the call.
    static const std::string s_terrain(TERRAIN);
    const std::string& material = m_szGroundMaterial;
    const bool bSafe =
        material.find_first_of("/\\") == std::string::npos && material.find("..") == std::string::npos;
    return bSafe ? material : s_terrain;
}

void KeyControlledCharacter::UpdateFootstepSounds()
{
    const std::string& material = GetSoundMaterial();
    if (material.empty() || material == m_szLoadedMaterial)
        return;
    // The old loops go before the new ones are tried, so the previous ground is no longer heard if
    // the new files are missing.
    DisposeFootstepSounds();
    // The file names are built only when the material changes: "Wood" gives
    // "Sounds\Walk\WoodWalk.wav" and "Sounds\Walk\WoodRun.wav". The first try asks the sound layer
    // even for a missing file; later tries check first that both files exist.
    const bool bFirstTry = material != m_szFilesMaterial;
    if (bFirstTry) {
        m_szFilesMaterial = material;
        m_szWalkFile = FOOTSTEP_FOLDER + material + WALK_FILE;
        m_szRunFile = FOOTSTEP_FOLDER + material + RUN_FILE;
    }
    // A missing loop is looked for again each frame, but the sound layer names it only once.
    const VFileManager& files = VFileManager::Instance();
    if (!bFirstTry && !(files.DataFileExists(m_szWalkFile) && files.DataFileExists(m_szRunFile)))
        return;
    m_pWalkSound = CreateFootstepSound(m_szWalkFile);
    m_pRunSound = CreateFootstepSound(m_szRunFile);
    // Noted only when both loops were made. With just one, the next think disposes of it and tries
    // again.
    if (m_pWalkSound && m_pRunSound)
        m_szLoadedMaterial = material;
}

VSoundObject* KeyControlledCharacter::CreateFootstepSound(const std::string& file)
{
    VSoundObject* pSound = VSoundManager::Instance().CreateSoundInstance(
        file.c_str(), FOOTSTEP_RESOURCE_FLAGS, FOOTSTEP_INSTANCE_FLAGS, FOOTSTEP_PRIORITY);
    if (!pSound)
        return nullptr;
    static const float origin[3] = {0, 0, 0};
    // Attached without an offset, so the steps sound from where he is as he walks.
    pSound->AttachToEntity(this, origin);
    pSound->SetGroup(VSoundManager::GROUP_EFFECTS);
    return pSound;
}

void KeyControlledCharacter::DisposeFootstepSounds()
{
    // Goes over the addresses of the members, so that the members themselves are cleared;
    // ThinkFunction tests them before it plays footsteps.
    for (VSmartPtr<VSoundObject>* pSound : {&m_pWalkSound, &m_pRunSound}) {
        if (*pSound)
            (*pSound)->Dispose();
        *pSound = nullptr;
    }
}

// Needs both loops, which ThinkFunction checks, since neither pointer is tested here. Walking
// backward uses the walk loop, and any motion other than walking, backward or running stops both.
// A loop already playing is left alone, as starting it each frame would keep it from running on.
void KeyControlledCharacter::PlayFootsteps()
{
    const bool bWalking = m_iMotionKind == MOTION_WALKING || m_iMotionKind == MOTION_BACKWARD;
    const bool bRunning = m_iMotionKind == MOTION_RUNNING;
    for (VSoundObject* pSound : {m_pWalkSound.GetPtr(), m_pRunSound.GetPtr()}) {
        const bool bPlays = pSound == m_pWalkSound.GetPtr() ? bWalking : bRunning;
        if (!bPlays)
            pSound->Stop();
        else if (!pSound->IsPlaying())
            pSound->Play();
    }
}

void KeyControlledCharacter::CheckWater()
{
    // Both flags are worked out afresh each time, so leaving the water or losing the mirror clears
    // them.
    m_iControlFlags &= ~(CONTROL_OVER_WATER | CONTROL_UNDER_WATER);
    const VisMirror_cl* pWater = GameManager::Instance().m_pWaterMirror;
    if (!pWater)
        return;
    const VisBoundingBox water = pWater->GetBoundingBox();
    const float* at = GetPosition();
    // There is no lower limit on the height: anywhere below the surface within its outline counts
    // as over water.
    const bool bOver = at[0] >= water.min[0] && at[0] <= water.max[0] && at[1] >= water.min[1] &&
                       at[1] <= water.max[1] && at[2] <= water.max[2];
    if (!bOver)
        return;
    m_iControlFlags |= CONTROL_OVER_WATER;
    const VisModel_cl* pModel = GetMesh();
    if (!pModel)
        return;
    const VisBoundingBox& body = pModel->GetCollisionBoundingBox();
    // Under water means that the top of his collision box is no higher than the surface. With a
    // surface at 100 and a box 180 high, feet at -80 reach 100 and count as under; feet at -50
    // reach 130 and do not.
    if (at[2] + (body.max[2] - body.min[2]) <= water.max[2])
        m_iControlFlags |= CONTROL_UNDER_WATER;
}

void KeyControlledCharacter::ResetPosition()
{
    const PathPoint* pNearest = nullptr;
    float fNearest = RESET_SEARCH_DISTANCE;
    const glm::vec3 at(GetPosition()[0], GetPosition()[1], GetPosition()[2]);
    // Goes through every path point and keeps the nearest by straight distance, height included,
    // that pedestrians may use.
    for (const PathPoint* pPoint : PathManager::Instance().m_Points) {
        if (!pPoint->IsUsableBy(PathPoint::KIND_PEDESTRIAN))
            continue;
        const float fDistance = glm::distance(
            at, glm::vec3(pPoint->m_vPosition[0], pPoint->m_vPosition[1], pPoint->m_vPosition[2]));
        if (fDistance < fNearest) {
            fNearest = fDistance;
            pNearest = pPoint;
        }
    }
    // Without a usable point he stays where he is; if he is still under water, the next think
    // tries again.
    if (!pNearest)
        return;
    const float above[3] = {pNearest->m_vPosition[0], pNearest->m_vPosition[1],
                            pNearest->m_vPosition[2] + RESET_HEIGHT};
    static const float keepFacing[3] = {0, 0, 0};
    SetPositionAndDirection(keepFacing, above);
    if (vPhysXObject* pPhysics = GetPhysics())
        pPhysics->UpdateOwner();
}

// Not while he stands where the rain does not fall: under a roof or in a vehicle.
bool KeyControlledCharacter::MayResetPosition() const
{
    static constexpr float NO_MARGIN[3] = {0, 0, 0};
    const float* at = GetPosition();
    const auto& dry = WeatherManager::Instance().m_RainExclusions;
    // With no rain volumes at all the answer is true, so the reset is allowed.
    return std::none_of(dry.begin(), dry.end(), [at](const std::unique_ptr<RainExclusion>& pVolume) {
        return pVolume->ContainsPoint(at, NO_MARGIN);
    });
}

void KeyControlledCharacter::CountWalkDistance()
{
    const VisAnimConfig_cl* pConfig = GetAnimConfig();
    // The range covers walking, backward and running, 1 to 3; standing is 0 and sitting 6, so
    // neither counts.
    if (!m_pWalkDistance || !pConfig || m_iMotionKind < MOTION_WALKING || m_iMotionKind > MOTION_RUNNING)
        return;
    // Adds the length of the animation's own motion, not the change of his position, so steps
    // against a wall count too. A motion of 2 units adds 2 times WALK_DISTANCE_SHARE.
    m_pWalkDistance->SetFloat(m_pWalkDistance->GetFloat() +
                              glm::length(pConfig->GetMotionDelta()) * WALK_DISTANCE_SHARE);
}

// The camera that turns about him by the mouse, or that has the mouse for itself, leaves him be.
bool KeyControlledCharacter::IsMouseForCamera()
{
    const Camera* pCamera = GameManager::Instance().m_pActiveCamera;
    const auto* pPlayerCamera = dynamic_cast<const PlayerCamera*>(pCamera);
    // Without an active camera this is false, and the mouse turns him.
    return pCamera &&
           ((pCamera->m_iFlags & Camera::FLAG_YIELD) || (pPlayerCamera && pPlayerCamera->IsFreeLook()));
}

void KeyControlledCharacter::Turn()
{
    if (IsMouseForCamera())
        return;
    const InputManager& input = InputManager::Instance();
    // The mouse goes first; the keys count only while it rests. A left key, 1, at a sensitivity of
    // 2 gives 1 * 2 * 0.05 = 0.1 a frame. The frame's length does not enter, so keyed turning is
    // faster at higher frame rates.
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
    // Cleared before the early returns, so a key held earlier does not keep turning him through a
    // conversation or a one-shot.
    m_fTurnInput = 0.0f;
    if (ConversationManager::Instance().IsConversationRunning()) {
        PlayIdle();
        return;
    }
    // A one-shot is recognised by the animation it noted when it was first played, wherever that
    // was; until it ends, the movement and lamp keys are ignored.
    const bool bOneShot =
        m_iAnimation == ANIMATION_PICKUP || m_iAnimation == ANIMATION_TAKE || m_iAnimation == ANIMATION_DRINK;
    if (bOneShot) {
        using Play = bool (AnimatedCharacter_cl::*)();
        const Play play = m_iAnimation == ANIMATION_PICKUP ? &Character::PlayPickup
                          : m_iAnimation == ANIMATION_TAKE ? &Character::PlayTake
                                                           : &Character::PlayDrink;
        // Playing it again each think carries it on, and false means it has reached its end. The
        // idle then replaces it in m_iAnimation; without that, the next think would take this
        // branch again.
        if ((this->*play)())
            return;
        PlayIdle();
        return;
    }
    // Left wins when both keys are held. The value is only noted here; Turn applies it later in
    // the same think.
    if (Action(InputManager::GROUP_MOVEMENT, MOVEMENT_LEFT) != 0.0f)
        m_fTurnInput = 1.0f;
    else if (Action(InputManager::GROUP_MOVEMENT, MOVEMENT_RIGHT) != 0.0f)
        m_fTurnInput = -1.0f;
    const bool bToggle = Action(InputManager::GROUP_INTERACTION, INTERACTION_TOGGLE_LAMP) != 0.0f;
    // The toggle flips the state read from the last animation: lamp out and key pressed gives
    // true, lamp out without the key false, lamp in and key pressed false. There is no other
    // memory of the lamp, so any plain animation, such as the idle of a conversation, puts it
    // away.
    const bool bLamp = bToggle != (m_iAnimation == ANIMATION_LAMP);
    // Forward wins over backward, and only forward heeds the run key.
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
    // Preset to his own origin without turn for a model that lacks the head bone, where
    // m_iHeadBone is -1.
    glm::vec3 position(GetPosition()[0], GetPosition()[1], GetPosition()[2]);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    GetBoneWorldTransform(m_iHeadBone, position, rotation);
    glm::mat4 matrix = glm::mat4_cast(rotation);
    // glm stores columns, so the fourth one holds the translation.
    matrix[3] = glm::vec4(position, 1.0f);
    return matrix;
}

void KeyControlledCharacter::RemoveSunglasses()
{
    // The cast relies on AttachSunglasses, which puts only a BoneAttachedEntity into this handle.
    // The links to him are undone before the entity is removed, and calling this without
    // sunglasses does no harm.
    if (auto* pSunglasses = static_cast<BoneAttachedEntity*>(m_pSunglasses.Get())) {
        pSunglasses->DetachFromParent();
        pSunglasses->Detach();
        VisEntityManager::Instance().RemoveEntity(pSunglasses);
    }
    m_pSunglasses.Reset();
}

void KeyControlledCharacter::AttachSunglasses(const Sunglass* pSunglass)
{
    // The old pair goes first, so he wears at most one; null therefore simply takes them off, and
    // a failed creation leaves him without any.
    RemoveSunglasses();
    if (!pSunglass)
        return;
    static const float origin[3] = {0, 0, 0};
    // Created at the world's origin, but Attach places it on the head at once, so it does not wait
    // there for its first think.
    auto* pSunglasses = static_cast<BoneAttachedEntity*>(VisEntityManager::Instance().CreateEntity(
        BoneAttachedEntity::s_Type.m_szName, origin, pSunglass->model.c_str()));
    if (!pSunglasses)
        return;
    pSunglasses->Attach(this, HEAD_BONE, BoneAttachedEntity::RotationOf(SUNGLASSES_EULER), SUNGLASSES_OFFSET);
    pSunglasses->AttachToParent(this);
    m_pSunglasses = pSunglasses;
}
