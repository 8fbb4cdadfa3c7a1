/*
 * Turns the decisions of a passenger's controller into what he shows each frame, and sets up his
 * step height, fare class and start on the path network. UpdateAnimation reads the controller's
 * state, action, motion and steering and picks the turn and the animation. At the fare box control
 * also flows back: when the payment animation ends, the controller's action, motion and, if it was
 * waiting, its pay step are rewritten. UpdateAnimation uses the controller without a null test, so
 * it must not run between DeInitFunction and the next InitFunction.
 */
#include "game/population/Passenger.h"

#include "engine/physics/vPhysXObject.h"
#include "game/core/StringTable.h"
#include "game/population/PassengerAIController.h"

#include <tinyxml.h>

V_IMPLEMENT_TYPE(Passenger, AnimatedCharacter_cl)

namespace {

// A passenger steps higher than a walker: up into a bus.
constexpr float STEP_HEIGHT = 55.0f;
// He turns to the slightest steering.
constexpr float TURN_DEAD_ZONE = 0.01f;

struct TypeWord
{
    const char* szWord;
    int iType;
};
const TypeWord TYPE_WORDS[] = {
    {"youth", Passenger::TYPE_YOUTH},
    {"senior", Passenger::TYPE_SENIOR},
    {"disabled", Passenger::TYPE_DISABLED},
    {"med", Passenger::TYPE_MEDICAL},
};

// The whole word must match, case included; an empty or unlisted word gives the adult class.
int TypeOfWord(const std::string& word)
{
    for (const TypeWord& type : TYPE_WORDS)
        if (word == type.szWord)
            return type.iType;
    return Passenger::TYPE_ADULT;
}

} // namespace

Passenger::Passenger() : AnimatedCharacter_cl(std::make_unique<PassengerAIController>()) {}

Passenger::~Passenger() = default;

PassengerAIController* Passenger::GetPassengerController() const
{
    // The cast is unchecked, so SetController may be given nothing but a PassengerAIController for
    // this class. Null stays null.
    return static_cast<PassengerAIController*>(GetController());
}

void Passenger::InitFunction()
{
    // The constructor has already made one; this serves an entity initialised again after
    // DeInitFunction dropped it.
    if (!GetController())
        SetController(std::make_unique<PassengerAIController>());
    InitWalker(true);
    if (vPhysXObject* pPhysics = GetPhysics())
        pPhysics->SetStepHeight(STEP_HEIGHT);
}

void Passenger::DeInitFunction()
{
    SetController(nullptr);
    AnimatedCharacter_cl::DeInitFunction();
}

void Passenger::LoadAppearance()
{
    TiXmlDocument appearance;
    ReadAppearanceFile(appearance);
    m_iPassengerType = TypeOfWord(StringTable::GetString(appearance, "type"));
}

void Passenger::StartController()
{
    PathPoint* pStart = nullptr;
    // Static, so the address handed to the controller stays valid after this method returns.
    static const int kind = AIController::KIND_PASSENGER;
    if (FindStartPoint(kind, pStart))
        GetPassengerController()->Start(this, &kind, pStart);
}

void Passenger::ThinkFunction()
{
    if (m_bNoAI)
        return;
    AnimatedCharacter_cl::ThinkFunction();
    if (IsRiding())
        RideVehicle();
}

bool Passenger::IsRiding() const
{
    const PassengerAIController* pController = GetPassengerController();
    // Seated is ruled out first, because SITTING (6) would pass the comparison below just as
    // MOVE_TO_DRIVER (3) does against MOVING_OUTSIDE (1).
    if (!pController || pController->m_iState == PassengerAIController::SITTING)
        return false;
    return pController->m_iState > PassengerAIController::MOVING_OUTSIDE || m_iMotionKind == MOTION_STANDING;
}

void Passenger::UpdateAnimation()
{
    const PassengerAIController& controller = *GetPassengerController();
    // While he buys, no turn or motion is played, which would compete with the fare box animation
    // started below.
    if (controller.m_iAction != CharacterAIController::ACTION_BUY) {
        if (controller.m_iState != PassengerAIController::PAYING)
            TurnBySteer(controller.m_fSteer, TURN_DEAD_ZONE);
        const int iMotion = controller.m_iMotion;
        const bool bKnown =
            iMotion >= CharacterAIController::MOTION_STAND && iMotion <= CharacterAIController::MOTION_SIT;
        PlayMotion(bKnown ? iMotion : CharacterAIController::MOTION_STAND, ITEM_NONE);
    }
    if (controller.m_iAction == CharacterAIController::ACTION_TALK)
        PlayTalk();
    else if (controller.m_iAction == CharacterAIController::ACTION_BUY)
        PlayFareBox();
}

// One who pays plays the payment through; once it has ended he stands idle, and when he was
// waiting for it to end he may leave the fare box.
void Passenger::PlayFareBox()
{
    PassengerAIController& controller = *GetPassengerController();
    if (!controller.m_bPays) {
        PlayCard();
        return;
    }
    if (PlayPay())
        return;
    controller.m_iAction = CharacterAIController::ACTION_IDLE;
    controller.m_iMotion = CharacterAIController::MOTION_STAND;
    // Only step 2 advances to 3; any other step is left as it was.
    if (controller.m_iPayStep == PassengerAIController::PAY_STEP_PLAYING)
        controller.m_iPayStep = PassengerAIController::PAY_STEP_PAID;
}
