/*
 * Turns queued spawn messages into entities at the start of each scene update. OnHandleCallback
 * drains the queue through HandleMessage, which sorts by kind, and HandleCharacter then picks a
 * creator by type code. The creators share CreateCharacter for the entity itself; the player's
 * character is attached to the Player, while pedestrians and passengers get a started controller
 * that is registered with the AI manager. A world unload empties the queue instead.
 */
#include "game/core/app/EntityLoader.h"

#include "engine/base/VFourCC.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisEntityManager.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/app/GameManager.h"
#include "game/population/AIController.h"
#include "game/population/AIManager.h"
#include "game/population/CharacterAIController.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/Passenger.h"
#include "game/population/PassengerAIController.h"
#include "game/population/Player.h"

#include <string>

namespace {

// Characters are made this far above their message's position, so they do not start in the ground.
constexpr float CHARACTER_RAISE = 50.0f;
constexpr uint32_t VISIBLE_CHARACTER = 3;
// Added to the message's model name, which comes without it: "Man" is loaded from "Man.MODEL".
constexpr const char* MODEL_EXTENSION = ".MODEL";
constexpr const char* MODEL_PROPERTY = "m_szModelName = ";

} // namespace

// Only OnWorldDeInit and OnUpdateSceneBegin have an effect in the handler; it returns on the
// others.
const VEventSet& EntityLoader::GetEvents()
{
    static const VEventSet events{&VisEngineEvents::OnWorldDeInit, &VisEngineEvents::OnUpdateSceneBegin,
                                  &VisEngineEvents::OnUpdateSceneFinished,
                                  &VisEngineEvents::OnAfterSceneLoaded,
                                  &VisEngineEvents::OnEditorStateChanged};
    return events;
}

void EntityLoader::DeInit()
{
    DeregisterEvents();
    // The pointer is static and would outlast the shutdown, and AppServices::CurrentVehicleData
    // hands it out.
    m_pCurrentVehicleData = nullptr;
}

void EntityLoader::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    if (!g_pMessageManager)
        return;
    // The queued messages borrow path points, route networks and schedules, which the world's
    // unload deletes: none may be handled in the next world.
    if (pData->m_pSender == &VisEngineEvents::OnWorldDeInit) {
        g_pMessageManager->DeleteAllMessages();
        return;
    }
    if (pData->m_pSender != &VisEngineEvents::OnUpdateSceneBegin)
        return;
    // Cleared before the drain, which may set it again. The flag therefore stands from the drain
    // that made the character until the next update begins.
    if (Player* pPlayer = GameManager::Instance().m_pPlayer)
        pPlayer->m_iFlags &= ~Player::FLAG_CHARACTER_CREATED;
    g_pMessageManager->ProcessMessages(&EntityLoader::HandleMessage, this);
}

void EntityLoader::HandleMessage(Message* pMessage, EntityLoader* pLoader)
{
    if (!pMessage || !pLoader)
        return;
    // The kind alone decides the cast, with no runtime check. It must match the message's real
    // class, which the message constructors see to.
    if (pMessage->kind == Message::KIND_CHARACTER)
        pLoader->HandleCharacter(*static_cast<CreateCharacterMessage*>(pMessage));
    else if (pMessage->kind == Message::KIND_VEHICLE)
        pLoader->HandleVehicle(*static_cast<CreateVehicleMessage*>(pMessage));
}

void EntityLoader::HandleCharacter(const CreateCharacterMessage& message)
{
    // Maps a message's type code to the method that creates it. A code without a row creates
    // nothing and gives no warning.
    static const struct
    {
        uint32_t type;
        void (EntityLoader::*create)(const CreateCharacterMessage&);
    } creators[] = {{VFourCC("PLAY"), &EntityLoader::CreatePlayerCharacter},
                    {VFourCC("PEDS"), &EntityLoader::CreatePedestrian},
                    {VFourCC("PASS"), &EntityLoader::CreatePassenger}};
    for (const auto& creator : creators)
        if (creator.type == message.type)
            (this->*creator.create)(message);
}

AnimatedCharacter_cl* EntityLoader::CreateCharacter(const char* szClass,
                                                    const CreateCharacterMessage& message,
                                                    const float position[3])
{
    const std::string model = message.modelName + MODEL_EXTENSION;
    const std::string properties = MODEL_PROPERTY + message.modelName;
    // The cast is unchecked, so szClass must name a class derived from AnimatedCharacter_cl. A
    // null entity stays null, and each creator tests for it.
    return static_cast<AnimatedCharacter_cl*>(
        VisEntityManager::Instance().CreateEntity(szClass, position, model.c_str(), properties.c_str()));
}

void EntityLoader::CreatePlayerCharacter(const CreateCharacterMessage& message)
{
    Player* pPlayer = GameManager::Instance().m_pPlayer;
    if (!pPlayer) {
        VMessageLog::Warning("EntityLoader - no player to take the character: %s", message.modelName.c_str());
        return;
    }
    // The player's character is made at the origin and takes the message's own position below,
    // without the raise that the other two kinds get.
    static const float origin[3] = {0, 0, 0};
    AnimatedCharacter_cl* pCharacter =
        CreateCharacter(KeyControlledCharacter::s_Type.m_szName, message, origin);
    if (!pCharacter)
        return;
    pCharacter->SetVisibleBitmask(VISIBLE_CHARACTER);
    pCharacter->SetPositionAndDirection(message.direction, message.position);
    pPlayer->m_pCharacter = pCharacter;
    pPlayer->SetCameraMode(Player::CAMERA_ON_FOOT, message.view, false);
    pPlayer->m_iFlags |= Player::FLAG_CHARACTER_CREATED;
}

void EntityLoader::CreatePedestrian(const CreateCharacterMessage& message)
{
    // Only z is raised: a message at height 100 gives a pedestrian made at 150. The fourth
    // component is not used.
    const float position[3] = {message.position[0], message.position[1],
                               message.position[2] + CHARACTER_RAISE};
    AnimatedCharacter_cl* pCharacter =
        CreateCharacter(AnimatedCharacter_cl::s_Type.m_szName, message, position);
    // Static because Start is given its address, which so remains valid after this method returns.
    static const int kind = AIController::KIND_PEDESTRIAN;
    if (!pCharacter) {
        // The AI manager is told of the failure, with the kind and start point, since no
        // controller will ever be registered for this spawn.
        AIManager::Instance().OnSpawnFailed(kind, message.startPoint);
        return;
    }
    // The controller gets its character and collision box first, is then started, and only after
    // that is registered, so the manager never receives one that is half set up.
    CharacterAIController* pController = AddCharacterAgent(*pCharacter);
    pController->Start(message.startPoint, &kind, nullptr, pCharacter);
    pController->SetWalkerSensing();
    AIManager::Instance().RegisterAgent(pController);
    pCharacter->SetVisibleBitmask(VISIBLE_CHARACTER);
}

void EntityLoader::CreatePassenger(const CreateCharacterMessage& message)
{
    const float position[3] = {message.position[0], message.position[1],
                               message.position[2] + CHARACTER_RAISE};
    auto* pPassenger =
        static_cast<Passenger*>(CreateCharacter(Passenger::s_Type.m_szName, message, position));
    static const int kind = AIController::KIND_PASSENGER;
    if (!pPassenger) {
        AIManager::Instance().OnSpawnFailed(kind, message.startPoint);
        return;
    }
    // The returned controller is not needed here: the passenger gives its controller as a
    // PassengerAIController below, whose Start takes the passenger first and the start point last.
    AddCharacterAgent(*pPassenger);
    PassengerAIController* pController = pPassenger->GetPassengerController();
    pController->Start(pPassenger, &kind, message.startPoint);
    AIManager::Instance().RegisterAgent(pController);
    pPassenger->SetVisibleBitmask(VISIBLE_CHARACTER);
}

// The character joins the agent entities; its controller gets its collision box and the character.
CharacterAIController* EntityLoader::AddCharacterAgent(AnimatedCharacter_cl& character)
{
    // Shared by pedestrians and passengers. The character must already have its controller, which
    // is used without a null check.
    AIManager::Instance().AddAgentEntity(&character);
    CharacterAIController* pController = character.GetController();
    pController->TakeCollisionBox(character);
    pController->m_pCharacter = &character;
    return pController;
}
