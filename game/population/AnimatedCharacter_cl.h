// A walking human of the world: the pedestrians (this class), the passengers and the player on
// foot derive from it. It has a physics capsule that the root motion of its animations walks,
// an animation state machine fed by the transition table beside its model, the appearance file
// beside its model, the item it carries in one hand and, for a pedestrian, the controller it
// makes for itself at construction and starts on its first think. Created by class name from a
// spawn message or a scene.
#pragma once

#include "engine/base/VFourCC.h"
#include "engine/base/VRefCounter.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityHandle.h"

#include <cstdint>
#include <memory>
#include <string>

class CharacterAIController;
class PathPoint;
class TiXmlDocument;
class VArchive;
class VisAnimSequence_cl;
class VisLightSource_cl;
class VTransitionStateMachine;
class VolumetricCone_cl;
class vPhysXObject;

class AnimatedCharacter_cl : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(AnimatedCharacter_cl)
    V_DECLARE_VARTABLE

public:
    // What the hand holds (m_iHeldItem): four-character tags, the bag's with three.
    static constexpr uint32_t ITEM_NONE = VFourCC("NONE");
    static constexpr uint32_t ITEM_CUP = VFourCC("ICUP");
    static constexpr uint32_t ITEM_BAG = uint32_t('B') << 16 | uint32_t('A') << 8 | uint32_t('G');
    static constexpr uint32_t ITEM_UMBRELLA = VFourCC("UMBR");
    static constexpr uint32_t ITEM_LAMP = VFourCC("LAMP");

    // m_iSequenceBits: which sequences the model has.
    static constexpr uint32_t SEQUENCE_BIT_IDLE = 0x1;
    static constexpr uint32_t SEQUENCE_BIT_WALK = 0x2;
    static constexpr uint32_t SEQUENCE_BIT_BACKWARD = 0x4;
    static constexpr uint32_t SEQUENCE_BIT_RUN = 0x8;
    static constexpr uint32_t SEQUENCE_BIT_STEP = 0x10;
    static constexpr uint32_t SEQUENCE_BIT_CUP = 0x80;
    static constexpr uint32_t SEQUENCE_BIT_UMBRELLA = 0x100;
    static constexpr uint32_t SEQUENCE_BIT_BAG = 0x200;
    static constexpr uint32_t SEQUENCE_BIT_PAY = 0x400;
    static constexpr uint32_t SEQUENCE_BIT_CARD = 0x800;
    static constexpr uint32_t SEQUENCE_BIT_TALK = 0x1000;
    static constexpr uint32_t SEQUENCE_BIT_PICKUP = 0x2000;
    static constexpr uint32_t SEQUENCE_BIT_TAKE = 0x4000;
    static constexpr uint32_t SEQUENCE_BIT_LISTEN = 0x8000;
    static constexpr uint32_t SEQUENCE_BIT_LAMP = 0x10000;
    static constexpr uint32_t SEQUENCE_BIT_DRINK = 0x20000;
    // "sit" sets the bits of the walk, the backward run and the side steps.
    static constexpr uint32_t SEQUENCE_BITS_SIT = 0x16;

    // The sequence slots the play operations play; each class fills them from names of its own.
    enum Sequence
    {
        SEQUENCE_IDLE,
        SEQUENCE_IDLE_BAG,
        SEQUENCE_IDLE_CUP,
        SEQUENCE_IDLE_UMBRELLA,
        SEQUENCE_IDLE_LAMP,
        SEQUENCE_WALK,
        SEQUENCE_WALK_CUP,
        SEQUENCE_WALK_BAG,
        SEQUENCE_WALK_UMBRELLA,
        SEQUENCE_WALK_LAMP,
        SEQUENCE_RUN,
        SEQUENCE_RUN_CUP,
        SEQUENCE_RUN_BAG,
        SEQUENCE_RUN_UMBRELLA,
        SEQUENCE_RUN_LAMP,
        SEQUENCE_BACKWARD,
        SEQUENCE_BACKWARD_LAMP,
        SEQUENCE_STEP_LEFT,
        SEQUENCE_STEP_RIGHT,
        SEQUENCE_PAY,
        SEQUENCE_CARD,
        SEQUENCE_TALK,
        SEQUENCE_LISTEN,
        SEQUENCE_SIT,
        SEQUENCE_PICKUP,
        SEQUENCE_TAKE,
        SEQUENCE_DRINK,
        SEQUENCE_COUNT
    };

    // m_iMotionKind
    static constexpr int MOTION_STANDING = 0;
    static constexpr int MOTION_WALKING = 1;
    static constexpr int MOTION_BACKWARD = 2;
    static constexpr int MOTION_RUNNING = 3;
    static constexpr int MOTION_SITTING = 6;

    // m_iAnimation
    static constexpr int ANIMATION_PLAIN = 0;
    static constexpr int ANIMATION_CUP = 1;
    static constexpr int ANIMATION_UMBRELLA = 2;
    static constexpr int ANIMATION_BAG = 3;
    static constexpr int ANIMATION_PAY = 4;
    static constexpr int ANIMATION_CARD = 5;
    static constexpr int ANIMATION_TALK = 6;
    static constexpr int ANIMATION_SIT = 7;
    static constexpr int ANIMATION_PICKUP = 8;
    static constexpr int ANIMATION_TAKE = 9;
    static constexpr int ANIMATION_LAMP = 11;
    static constexpr int ANIMATION_DRINK = 12;

    // m_iControlFlags: while set, a contact report gets no answer from this class.
    static constexpr uint32_t CONTROL_NO_CONTACT_ANSWER = 0x1;

    // A pedestrian, with a pedestrian controller.
    AnimatedCharacter_cl();
    ~AnimatedCharacter_cl() override;

    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;
    // The physics' contact report (vPhysXModule::MESSAGE_CONTACT): a touched dynamic body is
    // answered with the character's push.
    void MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB) override;

    // The appearance file, m_szModelName + ".xml": items, alignment offset, sex.
    virtual void LoadAppearance();
    // Position and direction, six floats: read and applied to the capsule and the entity, or written.
    virtual void SerializePose(VArchive& ar);
    // Carried along by the passenger vehicle he stands in, from where it stood at its update
    // before the last into where it stands now, onto its floor: the passengers and the player do
    // that. His capsule keeps its walk and footing, and the floor it stands on does not carry it
    // again.
    virtual void RideVehicle();

    // Makes the item of the tag, on the hand bone the model's folder chooses; an item the
    // character lacks (the lamp excepted) makes none, and the tag is then ITEM_NONE.
    void SetHeldItem(uint32_t iTag);
    // None, the cup or the bag, at random.
    void SetRandomItem();
    // Turning by the controller's steering and the animation by its motion, action and the item.
    virtual void UpdateAnimation();

    // The play operations: each plays its sequence through the state machine and notes what the
    // character now does; nothing (true) when the sequence is missing. A one-shot answers false
    // once it has played to its end, else true; a loop answers true. The "still" ones (idle with
    // the cup, pay, card, talk, pick-up, take, drink) do nothing while the character moves.
    bool PlayIdle();
    bool PlayIdleCup();
    bool PlayIdleUmbrella();
    bool PlayIdleBag();
    bool PlayIdleLamp();
    bool PlayWalk();
    bool PlayWalkUmbrella();
    bool PlayWalkCup();
    bool PlayWalkBag();
    bool PlayWalkLamp();
    bool PlayRun();
    bool PlayRunUmbrella();
    bool PlayRunCup();
    bool PlayRunBag();
    bool PlayRunLamp();
    bool PlaySit();
    bool PlayRunBackward();
    bool PlayRunBackwardLamp();
    bool PlayPay();
    bool PlayCard();
    bool PlayTalk();
    bool PlayPickup();
    bool PlayTake();
    bool PlayDrink();

    // The capsule at the entity's position (or a plain body without m_bUseCapsule).
    void CreatePhysics();
    void DeletePhysics();
    // Places the entity and its capsule; a direction of length 0 keeps the facing.
    void SetPositionAndDirection(const float direction[3], const float position[3]);

    // Null for the player's character.
    CharacterAIController* GetController() const { return m_pController.get(); }
    vPhysXObject* GetPhysics() const { return m_pPhysics.get(); }
    VTransitionStateMachine* GetStateMachine() const { return m_pStateMachine; }
    VisBaseEntity_cl* GetHeldItem() const { return m_pHeldItem.Get(); }
    const VisAnimSequence_cl* GetSequence(Sequence iSequence) const { return m_pSequences[iSequence]; }
    VisLightSource_cl* GetLampLight() const { return m_spLampLight.GetPtr(); }

    std::string m_szModelName; // the model's path without extension
    bool m_bFemale = false;
    bool m_bUseCapsule = true;
    bool m_bMoving = false;
    int m_iMotionKind = MOTION_STANDING;
    uint32_t m_iControlFlags = 0;
    uint32_t m_iSequenceBits = 0;
    bool m_bHasUmbrella = false;
    bool m_bHasCup = false;
    bool m_bHasBag = false;
    bool m_bRainDecided = false;
    float m_fAlignmentOffset = 0.0f;
    int m_iAnimation = ANIMATION_PLAIN;
    uint32_t m_iHeldItem = ITEM_NONE;
    bool m_bNoAI = false;
    bool m_bSequencesLoaded = false;

    // A sequence each class looks up by name, the slot it fills and its availability bit.
    struct SequenceName
    {
        Sequence slot;
        const char* szName;
        uint32_t iBit;
    };
    // A row of the play operations' table: the sequence, when it may play, what the character then does.
    struct PlayRow;

protected:
    // The character's controller (null: none, the player's).
    explicit AnimatedCharacter_cl(std::unique_ptr<CharacterAIController> pController);
    void SetController(std::unique_ptr<CharacterAIController> pController);

    // The set-up walkers share: the appearance, the pedestrians' sequences, the capsule passing
    // through other characters and the state machine.
    void InitWalker(bool bCastShadows);
    // Reads the appearance file into the document and takes the keys every character has.
    void ReadAppearanceFile(TiXmlDocument& appearance);
    // Starts the controller at the nearest point of the kind in his sector once there is a sector
    // grid; a pedestrian's.
    virtual void StartController();
    // The point the controller starts at: the nearest of the kind in his sector, none outside the
    // grid; false while there is no grid. The controller takes his collision box.
    bool FindStartPoint(int iKind, PathPoint*& pStart);
    // Turns him by the steering: fully above 0.1, less below, not at all within the dead zone.
    void TurnBySteer(float fSteer, float fDeadZone);
    // The animation of the controller's motion with the item.
    void PlayMotion(int iMotion, uint32_t iItem);

    // Fills the slots from the model's sequences by name; a missing one leaves its slot null and
    // its bit clear.
    template <size_t N> void LookUpSequences(const SequenceName (&names)[N]) { LookUpSequences(names, N); }
    void LookUpSequences(const SequenceName* pNames, size_t iCount);
    // The state machine on the model with the table m_szModelName + ".vTransition", at "Idle".
    void CreateStateMachine();
    // The root motion of the last frame's animation, turned as the character faces, given to
    // the capsule to walk.
    void MoveByAnimation();

private:
    bool Play(const PlayRow& row);
    void DecideUmbrella();
    void RemoveHeldItem();
    void CreateLamp(VisBaseEntity_cl& lamp);

    std::unique_ptr<CharacterAIController> m_pController;
    std::unique_ptr<vPhysXObject> m_pPhysics;
    // Also one of the entity's components, which holds it.
    VTransitionStateMachine* m_pStateMachine = nullptr;
    const VisAnimSequence_cl* m_pSequences[SEQUENCE_COUNT] = {};
    VisEntityHandle m_pHeldItem;
    VSmartPtr<VisLightSource_cl> m_spLampLight;
    VSmartPtr<VolumetricCone_cl> m_spLampCone;
};
