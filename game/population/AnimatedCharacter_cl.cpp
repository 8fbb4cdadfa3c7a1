/*
 * Runs a walking character: its looks, capsule, animations and the item in its hand. InitWalker
 * builds these in a fixed order, since the capsule needs the appearance and the state machine
 * needs the sequences. In each think the controller decides motion, steering and action,
 * UpdateAnimation turns these into plays, and the motion of the animation then moves the capsule.
 * The plays share one routine, Play, driven by a table row that names the sequence, its conditions
 * and the item it wants, so changing the play may also change what the hand holds.
 */
#include "game/population/AnimatedCharacter_cl.h"

#include "engine/base/VArchive.h"
#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/base/VTypeVariables.h"
#include "engine/base/VVector.h"
#include "engine/core/VObjectVectors.h"
#include "engine/core/VTransitionStateMachine.h"
#include "engine/core/VTransitionTable.h"
#include "engine/core/VisCollisionToolkit_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/effects/VolumetricCone_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXContactReport.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/StringTable.h"
#include "game/environment/WeatherManager.h"
#include "game/population/BoneAttachedEntity.h"
#include "game/population/CharacterAIController.h"
#include "game/population/PathManager.h"
#include "game/population/SectorManager.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"

#include <glm/matrix.hpp>

#include <cmath>
#include <tinyxml.h>

V_IMPLEMENT_TYPE(AnimatedCharacter_cl, VisBaseEntity_cl)

V_BEGIN_VARTABLE(AnimatedCharacter_cl)
V_VARIABLE(m_szModelName, "", "The model's path without extension")
V_END_VARTABLE(AnimatedCharacter_cl)

namespace {

using Character = AnimatedCharacter_cl;

// With 100 units to the metre, a character is drawn up to 60 m away and its item up to 50 m, so
// the item goes first.
constexpr float FAR_CLIP = 6000.0f;
constexpr float ITEM_FAR_CLIP = 5000.0f;

// The capsule from the model's collision box, and how it walks (docs/formats.md).
constexpr float CAPSULE_HEIGHT_SHARE = 0.4f;
// Taken from the box's x extent alone; y is not read. A box 180 high and 50 wide in x gives the
// values 72 for the height and 10 for the radius.
constexpr float CAPSULE_RADIUS_SHARE = 0.2f;
constexpr float CAPSULE_GRAVITY = -1.0f;
constexpr float CAPSULE_STEP_HEIGHT = 50.0f;
constexpr float CAPSULE_SLOPE_LIMIT = 75.0f;
constexpr float CAPSULE_SKIN = 0.1f;
constexpr float CHARACTER_MASS = 70.0f; // kg
constexpr int CHARACTER_DOMINANCE_GROUP = 1;

// Steering turns a pedestrian by up to half a turn a second; a little steering turns him slower.
constexpr float TURN_DEGREES_PER_SECOND = 180.0f;
constexpr float FULL_TURN_STEER = 0.1f;
// Below FULL_TURN_STEER on purpose: steering between the two turns at part speed, and steering
// within this zone does not turn at all.
constexpr float TURN_DEAD_ZONE = 0.05f;

// A rider is looked for in a vehicle a metre above his feet, and his floor this far above and
// below where the vehicle carried him.
constexpr float RIDE_PROBE_RAISE = 100.0f;
constexpr float FLOOR_TRACE_REACH = 100.0f;

// Several slots share one bit, so a bit says only that some sequence of that group exists; Play
// therefore checks the slot's own pointer as well. The lamp, pick-up, take and drink slots are not
// listed and stay null after a lookup with this list, which makes their plays do nothing.
const Character::SequenceName PEDESTRIAN_SEQUENCES[] = {
    {Character::SEQUENCE_IDLE, "Idle", Character::SEQUENCE_BIT_IDLE},
    {Character::SEQUENCE_IDLE_BAG, "Idle_Bag", Character::SEQUENCE_BIT_BAG},
    {Character::SEQUENCE_IDLE_CUP, "Idle_Drink", Character::SEQUENCE_BIT_CUP},
    {Character::SEQUENCE_IDLE_UMBRELLA, "Idle_Umbrella", Character::SEQUENCE_BIT_UMBRELLA},
    {Character::SEQUENCE_WALK, "Walk", Character::SEQUENCE_BIT_WALK},
    {Character::SEQUENCE_WALK_CUP, "Walk_Cup", Character::SEQUENCE_BIT_CUP},
    {Character::SEQUENCE_WALK_BAG, "Walk_Bag", Character::SEQUENCE_BIT_BAG},
    {Character::SEQUENCE_WALK_UMBRELLA, "Walk_Umbrella", Character::SEQUENCE_BIT_UMBRELLA},
    {Character::SEQUENCE_RUN, "Run", Character::SEQUENCE_BIT_RUN},
    {Character::SEQUENCE_RUN_CUP, "Run_Cup", Character::SEQUENCE_BIT_CUP},
    {Character::SEQUENCE_RUN_BAG, "Run_Bag", Character::SEQUENCE_BIT_BAG},
    {Character::SEQUENCE_RUN_UMBRELLA, "Run_Umbrella", Character::SEQUENCE_BIT_UMBRELLA},
    {Character::SEQUENCE_BACKWARD, "Run_Bwd", Character::SEQUENCE_BIT_BACKWARD},
    {Character::SEQUENCE_STEP_LEFT, "Step_Left", Character::SEQUENCE_BIT_STEP},
    {Character::SEQUENCE_STEP_RIGHT, "Step_Right", Character::SEQUENCE_BIT_STEP},
    {Character::SEQUENCE_PAY, "Pay", Character::SEQUENCE_BIT_PAY},
    {Character::SEQUENCE_CARD, "Card", Character::SEQUENCE_BIT_CARD},
    {Character::SEQUENCE_TALK, "Talk", Character::SEQUENCE_BIT_TALK},
    {Character::SEQUENCE_SIT, "sit", Character::SEQUENCE_BITS_SIT},
};

// The items, the model each is made of and whether the character has it.
struct ItemKind
{
    uint32_t iTag;
    const char* szModel;
    bool Character::*pHas; // null: every character has it
};
// The flags come from the appearance file, so the same request can fill one character's hand and
// leave another's empty.
const ItemKind ITEMS[] = {
    {Character::ITEM_BAG, "Models\\Items\\Bag.MODEL", &Character::m_bHasBag},
    {Character::ITEM_CUP, "Models\\Items\\Cup.MODEL", &Character::m_bHasCup},
    {Character::ITEM_UMBRELLA, "Models\\Items\\Umbrella.MODEL", &Character::m_bHasUmbrella},
    {Character::ITEM_LAMP, "Models\\Items\\lamp.MODEL", nullptr},
};

// How each item sits in each hand: Euler angles (degrees, as the engine's quaternion takes them)
// and offset in the bone's frame.
struct Grip
{
    bool bLeft;
    uint32_t iTag;
    float euler[3];
    float offset[3];
};
// There is one row for each pairing of the two hands and four items. A new item needs a row for
// both hands, because SetHeldItem attaches an item only where it finds a matching row.
const Grip GRIPS[] = {
    {true, Character::ITEM_UMBRELLA, {90, 0, 190}, {7, 1, -5}},
    {true, Character::ITEM_CUP, {90, 0, 190}, {10, 5, -5}},
    {true, Character::ITEM_BAG, {0, -90, -90}, {0, 15, 7}},
    {true, Character::ITEM_LAMP, {0, 50, 0}, {12, 1, 5}},
    {false, Character::ITEM_BAG, {-20, -20, 0}, {5, 0, 5}},
    {false, Character::ITEM_CUP, {0, -10, 0}, {7, 1, 5}},
    {false, Character::ITEM_UMBRELLA, {0, -10, 0}, {7, 1, 5}},
    {false, Character::ITEM_LAMP, {0, 50, 0}, {12, 1, 5}},
};
constexpr const char* LEFT_HAND = "Bip01 L Hand";
constexpr const char* RIGHT_HAND = "Bip01 R Hand";
// A model path "...\<folder>\model" whose folder ends in 'L' is a left-handed character's.
constexpr size_t HAND_MARK_FROM_END = 7;

// The lamp's spot: a cone of light thrown forward from the lamp, with a visible beam.
constexpr float LAMP_RADIUS = 2000.0f;
constexpr float LAMP_ANGLE = 30.0f;
constexpr float LAMP_MULTIPLIER = 2.0f;
constexpr float LAMP_ORIENTATION[3] = {0, -90, 0};
constexpr const char* LAMP_TEXTURE = "Textures\\spot_001.dds";
// A quarter of the light's radius: the beam is seen for 500 units while the light reaches 2000.
constexpr float LAMP_CONE_LENGTH = 500.0f;
constexpr float LAMP_CONE_DENSITY = 0.2f;

// The umbrella is left out because DecideUmbrella hands it out when it rains. The draw in
// SetRandomItem is taken modulo 3, so it must change with the length of this list.
const uint32_t RANDOM_ITEMS[] = {Character::ITEM_NONE, Character::ITEM_CUP, Character::ITEM_BAG};

} // namespace

// One play operation: the sequence, when it may start, and what the character then does.
struct AnimatedCharacter_cl::PlayRow
{
    // No item tag may have this value, ITEM_NONE included, or a row asking for that item would
    // leave the hand unchanged.
    static constexpr uint32_t KEEP_ITEM = 0;

    Sequence slot;
    uint32_t iBits; // any of them makes the sequence available
    // All of these must be present too; 0 asks for nothing more.
    uint32_t iAlsoBits;
    // Copied to m_bMoving when the play starts, where it decides whether a later row with bStill
    // may start.
    bool bMoving;
    int iMotionKind;
    int iAnimation;
    uint32_t iItem; // KEEP_ITEM leaves the hand as it is
    bool bLoop;
    bool bStill; // only while the character does not move
};

namespace {

using Row = AnimatedCharacter_cl::PlayRow;
// Names for the three bool columns of the rows below: MOVES and STANDS fill bMoving, LOOP and
// ONE_SHOT fill bLoop, STILL and ANY fill bStill.
constexpr bool LOOP = true, ONE_SHOT = false, STILL = true, ANY = false, MOVES = true, STANDS = false;

// clang-format off
constexpr Row PLAY_IDLE{Character::SEQUENCE_IDLE, Character::SEQUENCE_BIT_IDLE, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_PLAIN, Character::ITEM_NONE, LOOP, ANY};
// The item in a row must match the sequence's pose, because Play puts it into the hand as the
// sequence starts. A character that does not own the item plays the sequence with an empty hand.
constexpr Row PLAY_IDLE_CUP{Character::SEQUENCE_IDLE_CUP, Character::SEQUENCE_BIT_CUP, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_CUP, Character::ITEM_CUP, LOOP, ANY};
constexpr Row PLAY_IDLE_UMBRELLA{Character::SEQUENCE_IDLE_UMBRELLA, Character::SEQUENCE_BIT_UMBRELLA, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_UMBRELLA, Character::ITEM_UMBRELLA, LOOP, ANY};
constexpr Row PLAY_IDLE_BAG{Character::SEQUENCE_IDLE_BAG, Character::SEQUENCE_BIT_BAG, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_BAG, Character::ITEM_BAG, LOOP, ANY};
constexpr Row PLAY_IDLE_LAMP{Character::SEQUENCE_IDLE_LAMP, Character::SEQUENCE_BIT_LAMP, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_LAMP, Character::ITEM_LAMP, LOOP, ANY};
constexpr Row PLAY_WALK{Character::SEQUENCE_WALK, Character::SEQUENCE_BIT_WALK, 0, MOVES, Character::MOTION_WALKING, Character::ANIMATION_PLAIN, Character::ITEM_NONE, LOOP, ANY};
constexpr Row PLAY_WALK_UMBRELLA{Character::SEQUENCE_WALK_UMBRELLA, Character::SEQUENCE_BIT_UMBRELLA, 0, MOVES, Character::MOTION_WALKING, Character::ANIMATION_UMBRELLA, Character::ITEM_UMBRELLA, LOOP, ANY};
constexpr Row PLAY_WALK_CUP{Character::SEQUENCE_WALK_CUP, Character::SEQUENCE_BIT_CUP, 0, MOVES, Character::MOTION_WALKING, Character::ANIMATION_CUP, Character::ITEM_CUP, LOOP, ANY};
constexpr Row PLAY_WALK_BAG{Character::SEQUENCE_WALK_BAG, Character::SEQUENCE_BIT_BAG, 0, MOVES, Character::MOTION_WALKING, Character::ANIMATION_BAG, Character::ITEM_BAG, LOOP, ANY};
constexpr Row PLAY_WALK_LAMP{Character::SEQUENCE_WALK_LAMP, Character::SEQUENCE_BIT_LAMP, 0, MOVES, Character::MOTION_WALKING, Character::ANIMATION_LAMP, Character::ITEM_LAMP, LOOP, ANY};
constexpr Row PLAY_RUN{Character::SEQUENCE_RUN, Character::SEQUENCE_BIT_RUN, 0, MOVES, Character::MOTION_RUNNING, Character::ANIMATION_PLAIN, Character::ITEM_NONE, LOOP, ANY};
constexpr Row PLAY_RUN_UMBRELLA{Character::SEQUENCE_RUN_UMBRELLA, Character::SEQUENCE_BIT_UMBRELLA, 0, MOVES, Character::MOTION_RUNNING, Character::ANIMATION_UMBRELLA, Character::ITEM_UMBRELLA, LOOP, ANY};
constexpr Row PLAY_RUN_CUP{Character::SEQUENCE_RUN_CUP, Character::SEQUENCE_BIT_CUP, 0, MOVES, Character::MOTION_RUNNING, Character::ANIMATION_CUP, Character::ITEM_CUP, LOOP, ANY};
constexpr Row PLAY_RUN_BAG{Character::SEQUENCE_RUN_BAG, Character::SEQUENCE_BIT_BAG, 0, MOVES, Character::MOTION_RUNNING, Character::ANIMATION_BAG, Character::ITEM_BAG, LOOP, ANY};
// The one row with a second condition: the model must have the plain run as well as a lamp
// sequence.
constexpr Row PLAY_RUN_LAMP{Character::SEQUENCE_RUN_LAMP, Character::SEQUENCE_BIT_LAMP, Character::SEQUENCE_BIT_RUN, MOVES, Character::MOTION_RUNNING, Character::ANIMATION_LAMP, Character::ITEM_LAMP, LOOP, ANY};
// Sitting leaves the hand as it is, which lets PlayMotion use this row for all its item columns.
constexpr Row PLAY_SIT{Character::SEQUENCE_SIT, Character::SEQUENCE_BITS_SIT, 0, STANDS, Character::MOTION_SITTING, Character::ANIMATION_SIT, Row::KEEP_ITEM, LOOP, ANY};
constexpr Row PLAY_RUN_BACKWARD{Character::SEQUENCE_BACKWARD, Character::SEQUENCE_BIT_BACKWARD, 0, MOVES, Character::MOTION_BACKWARD, Character::ANIMATION_PLAIN, Character::ITEM_NONE, LOOP, ANY};
constexpr Row PLAY_RUN_BACKWARD_LAMP{Character::SEQUENCE_BACKWARD_LAMP, Character::SEQUENCE_BIT_LAMP, 0, MOVES, Character::MOTION_BACKWARD, Character::ANIMATION_LAMP, Character::ITEM_LAMP, LOOP, ANY};
// From here on the rows need a character that stands: they are refused while m_bMoving is set, so
// a motion that stands has to be played before them.
constexpr Row PLAY_PAY{Character::SEQUENCE_PAY, Character::SEQUENCE_BIT_PAY, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_PAY, Character::ITEM_NONE, ONE_SHOT, STILL};
constexpr Row PLAY_CARD{Character::SEQUENCE_CARD, Character::SEQUENCE_BIT_CARD, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_CARD, Character::ITEM_NONE, ONE_SHOT, STILL};
// Talking loops, unlike its neighbours, so its play never reports an end; the caller has to stop
// asking for it.
constexpr Row PLAY_TALK{Character::SEQUENCE_TALK, Character::SEQUENCE_BIT_TALK, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_TALK, Character::ITEM_NONE, LOOP, STILL};
constexpr Row PLAY_PICKUP{Character::SEQUENCE_PICKUP, Character::SEQUENCE_BIT_PICKUP, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_PICKUP, Character::ITEM_NONE, ONE_SHOT, STILL};
constexpr Row PLAY_TAKE{Character::SEQUENCE_TAKE, Character::SEQUENCE_BIT_TAKE, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_TAKE, Character::ITEM_NONE, ONE_SHOT, STILL};
constexpr Row PLAY_DRINK{Character::SEQUENCE_DRINK, Character::SEQUENCE_BIT_DRINK, 0, STANDS, Character::MOTION_STANDING, Character::ANIMATION_DRINK, Character::ITEM_CUP, ONE_SHOT, STILL};
// clang-format on

} // namespace

AnimatedCharacter_cl::AnimatedCharacter_cl() : AnimatedCharacter_cl(std::make_unique<CharacterAIController>())
{
}

// Lets the creator supply a controller of its own kind; the default constructor comes through here
// with a plain one.
AnimatedCharacter_cl::AnimatedCharacter_cl(std::unique_ptr<CharacterAIController> pController)
    : m_pController(std::move(pController))
{
}

AnimatedCharacter_cl::~AnimatedCharacter_cl() = default;

// The previous controller is destroyed here, so pointers to it must not be kept. If the new one
// has not started, the next think tries to start it.
void AnimatedCharacter_cl::SetController(std::unique_ptr<CharacterAIController> pController)
{
    m_pController = std::move(pController);
}

void AnimatedCharacter_cl::InitFunction()
{
    // DeInitFunction destroys the controller, so an entity that is initialised again needs a new
    // one; one set beforehand is kept.
    if (!m_pController)
        m_pController = std::make_unique<CharacterAIController>();
    InitWalker(false);
    SetRandomItem();
}

// The order matters. LoadAppearance supplies the alignment offset that CreatePhysics uses,
// m_bUseCapsule must be set before the capsule is made, and the sequences must be looked up before
// CreateStateMachine, which starts on the idle one.
void AnimatedCharacter_cl::InitWalker(bool bCastShadows)
{
    m_iHeldItem = ITEM_NONE;
    SetCastShadows(bCastShadows);
    LoadAppearance();
    m_bMoving = false;
    m_iMotionKind = MOTION_STANDING;
    m_iAnimation = ANIMATION_PLAIN;
    m_bUseCapsule = true;
    m_bNoAI = false;
    LookUpSequences(PEDESTRIAN_SEQUENCES);
    CreatePhysics();
    // There is no capsule when the entity has no model or the capsule could not be set up.
    if (m_pPhysics)
        m_pPhysics->SetCharacterInteraction(vPhysXObject::CHARACTERS_PASS);
    CreateStateMachine();
    SetFarClipDistance(FAR_CLIP);
}

void AnimatedCharacter_cl::DeInitFunction()
{
    if (m_pStateMachine)
        RemoveComponent(m_pStateMachine);
    // Play checks this pointer, so a play asked for after this does nothing instead of using the
    // removed component.
    m_pStateMachine = nullptr;
    DeletePhysics();
    RemoveHeldItem();
    m_pController.reset();
}

// With m_bNoAI set, or without a controller, nothing happens here, not even movement by animation.
// Otherwise the start is tried again in each think until it succeeds, and the character meanwhile
// still moves by whatever animation is running.
void AnimatedCharacter_cl::ThinkFunction()
{
    if (m_bNoAI || !m_pController)
        return;
    if (!m_pController->m_bStarted)
        StartController();
    if (m_pController->m_bStarted) {
        float facing[3];
        GetDirection(facing);
        // The update comes before the animation because UpdateAnimation reads the steering, motion
        // and action found on the controller.
        m_pController->Update(GetPosition(), facing);
        UpdateAnimation();
    }
    MoveByAnimation();
}

void AnimatedCharacter_cl::StartController()
{
    PathPoint* pStart = nullptr;
    // Fails only while the sector grid is not built, and then the next think tries again. A
    // missing path point does not stop the start: the controller is started with null.
    if (!FindStartPoint(AIController::KIND_PEDESTRIAN, pStart))
        return;
    m_pController->m_pCharacter = this;
    static const int kind = AIController::KIND_PEDESTRIAN;
    m_pController->Start(pStart, &kind, nullptr, this);
    m_pController->SetWalkerSensing();
}

// The result tells whether the sector grid could be asked, not whether a point was found: outside
// the grid it returns true with pStart null. When it returns false, pStart is left untouched. On
// the way the controller also takes the character's collision box.
bool AnimatedCharacter_cl::FindStartPoint(int iKind, PathPoint*& pStart)
{
    const SectorManager& sectors = SectorManager::Instance();
    if (!sectors.IsBuilt())
        return false;
    const int iSector = sectors.GetSectorIndex(GetPosition());
    m_pController->TakeCollisionBox(*this);
    pStart = iSector >= 0 ? PathManager::FindNearestPoint(iSector, iKind, GetPosition()) : nullptr;
    return true;
}

// The base class sees every message first. For a contact, iParamA carries the address of the
// report, and the answer is written into that report; only contacts of the dynamic kind get the
// push answer, and CONTROL_NO_CONTACT_ANSWER turns answering off.
void AnimatedCharacter_cl::MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB)
{
    VisBaseEntity_cl::MessageFunction(iID, iParamA, iParamB);
    if (iID != vPhysXModule::MESSAGE_CONTACT || (m_iControlFlags & CONTROL_NO_CONTACT_ANSWER) || !iParamA)
        return;
    auto* pReport = reinterpret_cast<vPhysXContactReport*>(iParamA);
    if (vPhysXModule::GetContactKind(*pReport, m_pPhysics.get()) == vPhysXModule::CONTACT_DYNAMIC)
        pReport->m_iAnswer = vPhysXContactReport::ANSWER_PUSH;
}

void AnimatedCharacter_cl::LoadAppearance()
{
    TiXmlDocument appearance;
    ReadAppearanceFile(appearance);
}

// The file lies beside the model under the same path, with .xml added. The three item flags decide
// what SetHeldItem will grant, and the offset is used when the capsule is made. Any sex other than
// exactly \"female\" leaves m_bFemale false.
void AnimatedCharacter_cl::ReadAppearanceFile(TiXmlDocument& appearance)
{
    StringTable::Load((m_szModelName + ".xml").c_str(), appearance);
    m_bHasUmbrella = StringTable::GetBool(appearance, "HasUmbrella");
    m_bHasCup = StringTable::GetBool(appearance, "HasCup");
    m_bHasBag = StringTable::GetBool(appearance, "HasBag");
    m_fAlignmentOffset = StringTable::GetFloat(appearance, "AlignmentOffset");
    m_bFemale = StringTable::GetString(appearance, "sex") == "female";
}

// The same six exchanges serve saving and loading, so their order is the stored format: position
// first, then direction. They work on local copies, and a failed load returns before these are
// applied, leaving the character where it was.
void AnimatedCharacter_cl::SerializePose(VArchive& ar)
{
    glm::vec3 position = PositionOf(*this);
    glm::vec3 direction = DirectionOf(*this);
    ar.Exchange(position.x).Exchange(position.y).Exchange(position.z);
    ar.Exchange(direction.x).Exchange(direction.y).Exchange(direction.z);
    if (!ar.IsLoading() || ar.IsFailed())
        return;
    float at[3], towards[3];
    FromVec3(position, at);
    FromVec3(direction, towards);
    SetPositionAndDirection(towards, at);
}

// Slots that are not in the list end up null, even if an earlier lookup filled them. Without a
// model all slots stay null and no bit is set, yet m_bSequencesLoaded becomes true; Play then
// refuses because of the missing bits.
void AnimatedCharacter_cl::LookUpSequences(const SequenceName* pNames, size_t iCount)
{
    std::fill(std::begin(m_pSequences), std::end(m_pSequences), nullptr);
    m_iSequenceBits = 0;
    const VisModel_cl* pModel = GetMesh();
    for (size_t i = 0; pModel && i < iCount; ++i) {
        m_pSequences[pNames[i].slot] = pModel->GetSequence(pNames[i].szName);
        // One found sequence sets the bit for its whole group: a model with Walk_Bag but no
        // Idle_Bag has the bag bit, while its idle slot stays null.
        if (m_pSequences[pNames[i].slot])
            m_iSequenceBits |= pNames[i].iBit;
    }
    m_bSequencesLoaded = true;
}

void AnimatedCharacter_cl::CreateStateMachine()
{
    VSmartPtr<VTransitionTable> spTable =
        VTransitionTable::LoadFile((m_szModelName + ".vTransition").c_str());
    auto* pMachine = new VTransitionStateMachine();
    AddComponent(pMachine);
    // Stored before Init is tried, so that DeInitFunction also removes a machine whose Init
    // failed.
    m_pStateMachine = pMachine;
    if (!pMachine->Init(this, spTable.GetPtr()))
        return;
    // The character is animated through the machine's mixer from here on; MoveByAnimation takes
    // its motion delta from this same config.
    SetAnimConfig(pMachine->GetTransitionMixer());
    pMachine->SetState(m_pSequences[SEQUENCE_IDLE]);
}

// The step is the distance the animation itself covers, so feet and ground keep together and no
// walking speed is set here. Without a capsule the character animates on the spot.
void AnimatedCharacter_cl::MoveByAnimation()
{
    const VisAnimConfig_cl* pConfig = GetAnimConfig();
    if (!m_pPhysics || !pConfig)
        return;
    float local[3], displacement[3];
    FromVec3(pConfig->GetMotionDelta(), local);
    // The delta is in the character's own frame and must be turned into the world before its
    // height is dropped; otherwise a tilted character would keep a vertical part.
    GetRotationMatrix().Transform(local, displacement);
    displacement[2] = 0.0f;
    m_pPhysics->Move(displacement);
}

// Carries a character along with the vehicle he stands in. It has to run after the vehicle has
// taken its new world matrix and while the previous one is still kept, since the step comes from
// the difference between the two.
void AnimatedCharacter_cl::RideVehicle()
{
    glm::vec3 at = PositionOf(*this);
    const VehicleBase* pVehicle =
        VehicleManager::Instance().FindVehicleAtPoint(at + glm::vec3(0.0f, 0.0f, RIDE_PROBE_RAISE));
    // Inside, the ride carries him, and the floor his capsule stands on must not carry him again.
    if (m_pPhysics)
        m_pPhysics->SetCarriedByGround(!pVehicle);
    if (!pVehicle)
        return;
    // The inverse of the old matrix gives his place within the vehicle, and the new matrix puts
    // that place back into the world, so turns carry him as well. If the vehicle moved 30 along x
    // without turning, x 1000 becomes 1030.
    at = glm::vec3(pVehicle->m_mWorldMatrix * glm::inverse(pVehicle->m_mPreviousWorldMatrix) *
                   glm::vec4(at, 1.0f));
    // Puts his feet on the floor under the carried place. With z at 200 the trace runs from 300
    // down to 100, and a hit after 95 sets z to 205. Without a floor node or a hit the carried
    // height stays.
    if (const VisBaseEntity_cl* pFloor = pVehicle->m_pFloorNode) {
        const glm::vec3 from = at + glm::vec3(0.0f, 0.0f, FLOOR_TRACE_REACH);
        const glm::vec3 to = at - glm::vec3(0.0f, 0.0f, FLOOR_TRACE_REACH);
        float fDistance = 0.0f;
        if (VisCollisionToolkit_cl::TraceLineEntity(&from.x, &to.x, *pFloor, fDistance))
            at.z = from.z - fDistance;
    }
    if (!m_pPhysics) {
        PlaceAt(*this, at);
        return;
    }
    // With a capsule, the move goes through the physics object instead of placing the entity
    // directly.
    m_pPhysics->ShiftPosition(&at.x);
    m_pPhysics->UpdateOwner();
}

// May be called again at any time, since the old capsule is dropped first. On each early return
// m_pPhysics stays null, which the other methods take to mean a character without a capsule.
void AnimatedCharacter_cl::CreatePhysics()
{
    DeletePhysics();
    const VisModel_cl* pModel = GetMesh();
    if (!m_bUseCapsule || !pModel)
        return;
    const VisBoundingBox& box = pModel->GetCollisionBoundingBox();
    auto pPhysics = std::make_unique<vPhysXObject>(this);
    if (!pPhysics->InitCapsuleController((box.max[2] - box.min[2]) * CAPSULE_HEIGHT_SHARE,
                                         (box.max[0] - box.min[0]) * CAPSULE_RADIUS_SHARE, CAPSULE_GRAVITY,
                                         CAPSULE_STEP_HEIGHT, CAPSULE_SLOPE_LIMIT, CAPSULE_SKIN))
        return;
    pPhysics->GetActor()->SetMass(CHARACTER_MASS);
    const float offset[3] = {0.0f, 0.0f, m_fAlignmentOffset};
    pPhysics->SetAllignmentOffset(offset);
    pPhysics->SetPosition(GetPosition());
    pPhysics->GetActor()->SetDominanceGroup(CHARACTER_DOMINANCE_GROUP);
    // Handed over only when fully set up; a capsule that fails to initialise is destroyed with the
    // local pointer.
    m_pPhysics = std::move(pPhysics);
}

void AnimatedCharacter_cl::DeletePhysics()
{
    m_pPhysics.reset();
}

// The capsule is moved along with the entity, or it would stay behind at the old place. If
// LookAlong finds no rotation for the direction, the character keeps the one it had and only the
// position changes.
void AnimatedCharacter_cl::SetPositionAndDirection(const float direction[3], const float position[3])
{
    SetPosition(position);
    if (m_pPhysics)
        m_pPhysics->SetPosition(position);
    static const float up[3] = {0, 0, 1};
    VisMatrix3x3 rotation;
    if (VisMath_cl::LookAlong(direction, up, rotation))
        SetRotationMatrix(rotation);
}

void AnimatedCharacter_cl::SetRandomItem()
{
    // The hand stays empty in one draw out of three, and also when the drawn item is one the
    // character does not have.
    SetHeldItem(RANDOM_ITEMS[VRandom::Rand() % 3]);
}

// Takes things down from the outside in: the cone hangs on the light and the light on the lamp, so
// the cone goes first and the item last. It can be called with an empty hand.
void AnimatedCharacter_cl::RemoveHeldItem()
{
    if (m_spLampCone)
        m_spLampCone->Dispose();
    if (m_spLampLight)
        m_spLampLight->Dispose();
    m_spLampCone = nullptr;
    m_spLampLight = nullptr;
    // The handle reads null if the entity was removed elsewhere. The cast holds because
    // SetHeldItem, which fills the handle, creates this class.
    if (auto* pItem = static_cast<BoneAttachedEntity*>(m_pHeldItem.Get())) {
        pItem->Detach();
        VisEntityManager::Instance().RemoveEntity(pItem);
    }
    m_pHeldItem.Reset();
    m_iHeldItem = ITEM_NONE;
}

// Asking for the item already held returns at once, which keeps the repeated calls from Play
// cheap. Any other request empties the hand first, so a character without an umbrella who is asked
// to hold one also loses his cup.
void AnimatedCharacter_cl::SetHeldItem(uint32_t iTag)
{
    if (iTag == m_iHeldItem)
        return;
    RemoveHeldItem();
    const ItemKind* pKind = nullptr;
    for (const ItemKind& kind : ITEMS)
        if (kind.iTag == iTag && (!kind.pHas || this->*kind.pHas))
            pKind = &kind;
    if (!pKind)
        return;
    static const float origin[3] = {0, 0, 0};
    auto* pItem = static_cast<BoneAttachedEntity*>(VisEntityManager::Instance().CreateEntity(
        BoneAttachedEntity::s_Type.m_szName, origin, pKind->szModel));
    if (!pItem)
        return;
    // The light is built on the item before the item is attached to the hand; it hangs on the item
    // and so goes where the hand goes.
    if (iTag == ITEM_LAMP)
        CreateLamp(*pItem);
    const size_t iLength = m_szModelName.size();
    // The ending \"\\model\" has six characters, so the seventh from the end is the folder's last
    // letter. In \"Models\\AnnaL\\model\", 18 characters long, index 11 is the 'L'. Shorter paths
    // count as right-handed.
    const bool bLeft = iLength >= HAND_MARK_FROM_END && m_szModelName[iLength - HAND_MARK_FROM_END] == 'L';
    for (const Grip& grip : GRIPS)
        if (grip.bLeft == bLeft && grip.iTag == iTag)
            pItem->Attach(this, bLeft ? LEFT_HAND : RIGHT_HAND, BoneAttachedEntity::RotationOf(grip.euler),
                          glm::vec4(grip.offset[0], grip.offset[1], grip.offset[2], 1.0f));
    pItem->SetObjectKey("item");
    pItem->SetFarClipDistance(ITEM_FAR_CLIP);
    // Recorded last: if no entity could be created, the tag is still ITEM_NONE and the next
    // request for the item tries again.
    m_pHeldItem = pItem;
    m_iHeldItem = iTag;
}

// The cone copies colour, position and rotation from the light, so the light must be attached and
// oriented before the cone is made. Both are kept in members because RemoveHeldItem has to dispose
// of them itself.
void AnimatedCharacter_cl::CreateLamp(VisBaseEntity_cl& lamp)
{
    VisSceneElementManager& elements = VisSceneElementManager::Instance();
    VisLightSource_cl* pLight =
        elements.Create<VisLightSource_cl>(VisLightSource_cl::TYPE_SPOTLIGHT, LAMP_MULTIPLIER);
    pLight->SetRadius(LAMP_RADIUS);
    pLight->SetPosition(lamp.GetPosition());
    pLight->SetProjectionAngle(LAMP_ANGLE);
    pLight->AttachToParent(&lamp);
    // Relative to the lamp, hence set after the light is attached to it.
    pLight->SetLocalOrientation(LAMP_ORIENTATION);
    pLight->SetFlag_Corona(false);
    pLight->SetProjectionTexture(LAMP_TEXTURE);
    m_spLampLight = pLight;

    VolumetricCone_cl* pCone = elements.Create<VolumetricCone_cl>();
    pCone->SetConeAngles(LAMP_ANGLE, LAMP_ANGLE);
    pCone->SetLength(LAMP_CONE_LENGTH);
    pCone->SetDensity(LAMP_CONE_DENSITY);
    pCone->SetColor(pLight->GetColor());
    pCone->SetPositionAndRotation(pLight->GetPosition(), pLight->GetRotationMatrix());
    pCone->AttachToParent(pLight);
    pCone->SetActive(true);
    // Comes after the angles and length, which give the shape its size.
    pCone->RebuildShape();
    m_spLampCone = pCone;
}

void AnimatedCharacter_cl::UpdateAnimation()
{
    TurnBySteer(m_pController->m_fSteer, TURN_DEAD_ZONE);
    // Decided before PlayMotion, so that the motion is picked for the item held from now on.
    DecideUmbrella();
    const bool bRaining = WeatherManager::Instance().m_fRainFade > 0.0f;
    // In dry weather an umbrella counts as no item; the plain play chosen then puts it away.
    PlayMotion(m_pController->m_iMotion, m_iHeldItem == ITEM_UMBRELLA && !bRaining ? ITEM_NONE : m_iHeldItem);
    // Played after the motion because talking and paying are refused while m_bMoving is set: a
    // walking character ignores the action, one whose idle has just started can act. Both rows
    // also empty the hand.
    if (m_pController->m_iAction == CharacterAIController::ACTION_TALK)
        PlayTalk();
    else if (m_pController->m_iAction == CharacterAIController::ACTION_BUY)
        PlayPay();
}

// Positive steering lowers the first angle and negative steering raises it. The speed grows in
// proportion up to FULL_TURN_STEER: steering of 0.08 gives a factor of 0.8, or 144 degrees a
// second. As the dead zone of 0.05 includes its limits, the slowest turn is just over 90 degrees a
// second.
void AnimatedCharacter_cl::TurnBySteer(float fSteer, float fDeadZone)
{
    const float fFactor = std::fabs(fSteer) > FULL_TURN_STEER ? 1.0f : std::fabs(fSteer) / FULL_TURN_STEER;
    const float fTurn = VTimer::Instance().GetTimeDifference() * fFactor * TURN_DEGREES_PER_SECOND;
    if (fSteer >= -fDeadZone && fSteer <= fDeadZone)
        return;
    float euler[3];
    GetOrientation(euler);
    SetOrientation(euler[0] + (fSteer < 0.0f ? fTurn : -fTurn), euler[1], euler[2]);
}

// The row is the controller's motion number: 0 idle, 1 walk, 2 run, 3 sit. Other numbers are
// ignored, so the running play goes on.
void AnimatedCharacter_cl::PlayMotion(int iMotion, uint32_t iItem)
{
    // By motion: the plain play and those with the bag, the cup and the umbrella.
    using Play = bool (AnimatedCharacter_cl::*)();
    static const Play plays[][4] = {
        {&Character::PlayIdle, &Character::PlayIdleBag, &Character::PlayIdleCup,
         &Character::PlayIdleUmbrella},
        {&Character::PlayWalk, &Character::PlayWalkBag, &Character::PlayWalkCup,
         &Character::PlayWalkUmbrella},
        {&Character::PlayRun, &Character::PlayRunBag, &Character::PlayRunCup, &Character::PlayRunUmbrella},
        {&Character::PlaySit, &Character::PlaySit, &Character::PlaySit, &Character::PlaySit},
    };
    if (iMotion >= 0 && iMotion < 4) {
        // The lamp has no column here and falls into the plain one, whose rows ask for an empty
        // hand; apart from sitting, a motion played this way puts the lamp away.
        const int iColumn = iItem == ITEM_BAG ? 1 : iItem == ITEM_CUP ? 2 : iItem == ITEM_UMBRELLA ? 3 : 0;
        (this->*plays[iMotion][iColumn])();
    }
}

// The toss is made once for each spell of rain, not once a frame, and m_bRainDecided remembers it.
// Half of the characters reach for an umbrella. When the rain ends, everyone who decided draws a
// new random item, whatever he was holding.
void AnimatedCharacter_cl::DecideUmbrella()
{
    const bool bRaining = WeatherManager::Instance().m_fRainFade > 0.0f;
    if (bRaining && !m_bRainDecided) {
        if (VRandom::Rand() % 2 == 0)
            SetHeldItem(ITEM_UMBRELLA);
        m_bRainDecided = true;
    } else if (!bRaining && m_bRainDecided) {
        SetRandomItem();
        m_bRainDecided = false;
    }
}

// Returns false only when a one-shot sequence has played to its end. A play that cannot start also
// returns true, so a caller waiting for false would wait on without end for a sequence the model
// does not have.
bool AnimatedCharacter_cl::Play(const PlayRow& row)
{
    const VisAnimSequence_cl* pSequence = m_pSequences[row.slot];
    const bool bAvailable =
        (m_iSequenceBits & row.iBits) != 0 && (m_iSequenceBits & row.iAlsoBits) == row.iAlsoBits && pSequence;
    // A refused play changes nothing: the old sequence, item and motion state all stay. The moving
    // test uses the state left by the previous play, which is why it stands before m_bMoving is
    // set.
    if (!m_bSequencesLoaded || !bAvailable || !m_pStateMachine || (row.bStill && m_bMoving))
        return true;
    m_pStateMachine->SetState(pSequence);
    m_bMoving = row.bMoving;
    m_iMotionKind = row.iMotionKind;
    m_iAnimation = row.iAnimation;
    if (row.iItem != PlayRow::KEEP_ITEM)
        SetHeldItem(row.iItem);
    VisVertexAnimControl_cl* pControl = m_pStateMachine->GetActiveControl();
    if (!pControl)
        return true;
    // The loop flag is cleared before it is set again, so a one-shot does not inherit looping from
    // an earlier play; the other flags are kept.
    const int iFlags = pControl->GetFlags() & ~VisVertexAnimControl_cl::FLAG_LOOP;
    pControl->SetFlags(row.bLoop ? iFlags | VisVertexAnimControl_cl::FLAG_LOOP : iFlags);
    // A one-shot is over only when its own sequence is active, no blend is running and the machine
    // reports the end. Without the first two tests, the end of the previous sequence could be
    // taken for this one's.
    return row.bLoop || m_pStateMachine->GetActiveSequence() != pSequence || m_pStateMachine->IsBlending() ||
           !m_pStateMachine->IsFinished();
}

// clang-format off
bool AnimatedCharacter_cl::PlayIdle() { return Play(PLAY_IDLE); }
// These wrappers give the rows one common signature, which lets PlayMotion keep them in a table of
// member pointers.
bool AnimatedCharacter_cl::PlayIdleCup() { return Play(PLAY_IDLE_CUP); }
bool AnimatedCharacter_cl::PlayIdleUmbrella() { return Play(PLAY_IDLE_UMBRELLA); }
bool AnimatedCharacter_cl::PlayIdleBag() { return Play(PLAY_IDLE_BAG); }
bool AnimatedCharacter_cl::PlayIdleLamp() { return Play(PLAY_IDLE_LAMP); }
bool AnimatedCharacter_cl::PlayWalk() { return Play(PLAY_WALK); }
bool AnimatedCharacter_cl::PlayWalkUmbrella() { return Play(PLAY_WALK_UMBRELLA); }
bool AnimatedCharacter_cl::PlayWalkCup() { return Play(PLAY_WALK_CUP); }
bool AnimatedCharacter_cl::PlayWalkBag() { return Play(PLAY_WALK_BAG); }
bool AnimatedCharacter_cl::PlayWalkLamp() { return Play(PLAY_WALK_LAMP); }
bool AnimatedCharacter_cl::PlayRun() { return Play(PLAY_RUN); }
bool AnimatedCharacter_cl::PlayRunUmbrella() { return Play(PLAY_RUN_UMBRELLA); }
bool AnimatedCharacter_cl::PlayRunCup() { return Play(PLAY_RUN_CUP); }
bool AnimatedCharacter_cl::PlayRunBag() { return Play(PLAY_RUN_BAG); }
bool AnimatedCharacter_cl::PlayRunLamp() { return Play(PLAY_RUN_LAMP); }
bool AnimatedCharacter_cl::PlaySit() { return Play(PLAY_SIT); }
bool AnimatedCharacter_cl::PlayRunBackward() { return Play(PLAY_RUN_BACKWARD); }
// PlayMotion does not reach the backward plays; they have to be called directly.
bool AnimatedCharacter_cl::PlayRunBackwardLamp() { return Play(PLAY_RUN_BACKWARD_LAMP); }
bool AnimatedCharacter_cl::PlayPay() { return Play(PLAY_PAY); }
bool AnimatedCharacter_cl::PlayCard() { return Play(PLAY_CARD); }
bool AnimatedCharacter_cl::PlayTalk() { return Play(PLAY_TALK); }
// For this and the next two to play, the sequences must be looked up with a list that names their
// slots, which PEDESTRIAN_SEQUENCES does not.
bool AnimatedCharacter_cl::PlayPickup() { return Play(PLAY_PICKUP); }
bool AnimatedCharacter_cl::PlayTake() { return Play(PLAY_TAKE); }
bool AnimatedCharacter_cl::PlayDrink() { return Play(PLAY_DRINK); }
// clang-format on
