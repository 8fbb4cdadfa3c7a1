// Creates the characters and vehicles that spawn messages ask for, at each early update: the
// player's character, pedestrians and passengers, and road vehicles, streetcars and cable cars,
// player-owned or AI-driven, each from its type's prefab. It also makes the new entity part of
// the game: the player, the vehicle manager's lists and the AI manager's agents.
#pragma once

#include "game/core/Manager.h"

class AIController;
class AnimatedCharacter_cl;
class CharacterAIController;
class CreateCharacterMessage;
class CreateVehicleMessage;
class Message;
class VEventSet;
class VehicleBase;
class VehicleBaseData;
class VehicleManager;
class VisBaseEntity_cl;
struct VehicleReference;

class EntityLoader : public Manager<EntityLoader>
{
public:
    static const VEventSet& GetEvents();

    // Also forgets the current vehicle data.
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    static void HandleMessage(Message* pMessage, EntityLoader* pLoader);

    void CreatePlayerCharacter(const CreateCharacterMessage& message);
    void CreatePedestrian(const CreateCharacterMessage& message);
    void CreatePassenger(const CreateCharacterMessage& message);
    // The vehicle entity made, or null.
    VisBaseEntity_cl* CreateRoadVehicle(const CreateVehicleMessage& message);
    VisBaseEntity_cl* CreateStreetCar(const CreateVehicleMessage& message);
    VisBaseEntity_cl* CreateCableCar(const CreateVehicleMessage& message);
    VisBaseEntity_cl* CreateAIRoadVehicle(const CreateVehicleMessage& message);
    VisBaseEntity_cl* CreateAIStreetCar(const CreateVehicleMessage& message);
    VisBaseEntity_cl* CreateAICableCar(const CreateVehicleMessage& message);

    // The definition data of the vehicle whose prefab is being loaded, for the vehicle entities
    // the prefab creates; null outside a vehicle's prefab load.
    static VehicleBaseData* m_pCurrentVehicleData;

private:
    void HandleCharacter(const CreateCharacterMessage& message);
    void HandleVehicle(const CreateVehicleMessage& message);
    static AnimatedCharacter_cl* CreateCharacter(const char* szClass, const CreateCharacterMessage& message,
                                                 const float position[3]);
    static CharacterAIController* AddCharacterAgent(AnimatedCharacter_cl& character);

    // Lookup done: the prefab loaded, the first entity of the class found and given its type.
    static VisBaseEntity_cl* SpawnVehicle(const CreateVehicleMessage& message, VehicleReference* pType,
                                          const char* szEntityClass);
    static VehicleReference* FindAIRoadVehicleType(const CreateVehicleMessage& message);
    using FindAIType = VehicleReference* (VehicleManager::*)(const char*) const;
    static VisBaseEntity_cl* CreateRailVehicle(const CreateVehicleMessage& message, int iPlayerKind,
                                               FindAIType findAIType, const char* szEntityClass);
    static void RegisterVehicle(const CreateVehicleMessage& message, VehicleBase& vehicle);
    static void EnterNow(const CreateVehicleMessage& message, VehicleBase& vehicle);
    static bool HasStartPoint(const CreateVehicleMessage& message);
    static void AttachAI(const CreateVehicleMessage& message, VisBaseEntity_cl& entity);
};
