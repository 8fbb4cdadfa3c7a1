// The entity loader's vehicles: each from its type's prefab, placed, listed and, for the AI,
// attached to the path network.
#include "game/core/app/EntityLoader.h"

#include "engine/base/VFourCC.h"
#include "engine/base/VMessageLog.h"
#include "engine/core/VisMath_cl.h"
#include "engine/physics/vPhysXActor.h"
#include "engine/physics/vPhysXEntity.h"
#include "engine/physics/vPhysXObject.h"
#include "game/core/Message.h"
#include "game/core/app/GameManager.h"
#include "game/core/prefab/PrefabLoader.h"
#include "game/population/AIManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/PlayerVehicle.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"
#include "game/vehicles/road/VehicleEntity.h"

#include <memory>

// Turns a vehicle request into an entity in the running game. HandleVehicle picks a creator by
// type code and ownership, the creator looks up the vehicle type, SpawnVehicle loads that type's
// prefab and picks the entity out of it, and RegisterVehicle lists it. Road vehicles are also
// placed at the requested pose, and those driven by the AI are then handed to their controller and
// placed again at their path point. Null means failure at each stage and travels back up to
// HandleVehicle. The static pointer here is the one piece of state shared with the entities under
// construction, so prefab loads must not overlap.
VehicleBaseData* EntityLoader::m_pCurrentVehicleData = nullptr;

namespace {

// The AI road vehicles' agent kinds: car 3 to cable car 8.
constexpr int FIRST_AI_ROAD_KIND = 3;
constexpr int LAST_AI_ROAD_KIND = 8;
// An AI vehicle starts above its point and drops onto the road.
constexpr float AI_START_RAISE = 100.0f;
// The rail vehicles' entity classes, searched for by name: their code is not there yet.
constexpr const char* STREETCAR_CLASS = "StreetCarEntity";
constexpr const char* CABLECAR_CLASS = "CableCarEntity";

// The entity at the pose; a physics body is teleported there and moves the entity after it.
void PlaceVehicle(VisBaseEntity_cl& entity, const float position[3], const VisMatrix3x3& rotation)
{
    entity.SetPosition(position);
    entity.SetRotationMatrix(rotation);
    auto* pPhysicsEntity = dynamic_cast<vPhysXEntity*>(&entity);
    vPhysXActor* pActor = pPhysicsEntity ? pPhysicsEntity->GetActor() : nullptr;
    // An entity that has no physics actor is finished here: the two setters above have already
    // given it its pose. With an actor, the body holds a pose of its own and has to be set
    // separately.
    if (!pActor)
        return;
    pActor->SetGlobalPosition(position);
    pActor->SetGlobalOrientation(rotation);
    pPhysicsEntity->GetPhysicsObject()->UpdateOwner();
}

// The rotation that looks along the direction, up staying up; the current one for no direction.
VisMatrix3x3 Facing(const VisBaseEntity_cl& entity, const float direction[3], const float up[3])
{
    // LookAlong works on this matrix in place, so starting from the entity's current rotation is
    // what makes that the fallback. AttachAI relies on this when its controller has no next point
    // and the direction stays 0, 0, 0.
    VisMatrix3x3 rotation = entity.GetRotationMatrix();
    VisMath_cl::LookAlong(direction, up, rotation);
    return rotation;
}

// The first created object of the class that is a vehicle; null when none is.
VisBaseEntity_cl* FindVehicleEntity(const PrefabLoader& loader, const char* szClass)
{
    // Both tests are needed. The class name picks the kind of vehicle, and the cast to VehicleBase
    // guarantees that the reference casts in SpawnVehicle, the creators and AttachAI cannot throw.
    // Shapes that hold no object are skipped, and the first match in the loader's order wins.
    for (const VShapeDesc_t& shape : loader.GetShapes())
        if (shape.m_pObject && shape.m_pObject->IsOfType(szClass) &&
            dynamic_cast<VehicleBase*>(shape.m_pObject))
            return dynamic_cast<VisBaseEntity_cl*>(shape.m_pObject);
    return nullptr;
}

} // namespace

void EntityLoader::HandleVehicle(const CreateVehicleMessage& message)
{
    // One row for each type code, with the creator for a player's vehicle and the one for the
    // AI's. The road row covers the six agent kinds 3 to 8, so its kind must come from the
    // request, while a rail row names its single kind.
    static const struct
    {
        uint32_t type;
        VisBaseEntity_cl* (EntityLoader::*createPlayer)(const CreateVehicleMessage&);
        VisBaseEntity_cl* (EntityLoader::*createAI)(const CreateVehicleMessage&);
        int aiKind; // 0: the request's category
    } creators[] = {
        {VFourCC("VCAR"), &EntityLoader::CreateRoadVehicle, &EntityLoader::CreateAIRoadVehicle, 0},
        {VFourCC("VSCR"), &EntityLoader::CreateStreetCar, &EntityLoader::CreateAIStreetCar,
         AIController::KIND_STREETCAR},
        {VFourCC("VCCR"), &EntityLoader::CreateCableCar, &EntityLoader::CreateAICableCar,
         AIController::KIND_CABLE_CAR}};
    for (const auto& creator : creators) {
        if (creator.type != message.type)
            continue;
        VisBaseEntity_cl* pEntity =
            (this->*(message.playerOwned ? creator.createPlayer : creator.createAI))(message);
        // The AI manager counted the request: a vehicle that never came must not hold its place.
        if (!pEntity && !message.playerOwned)
            AIManager::Instance().OnSpawnFailed(creator.aiKind ? creator.aiKind : message.category,
                                                message.startPoint);
    }
}

// Serves both owners: a player's request is looked up among the player cars, any other by its
// category. For the AI, CreateAIRoadVehicle calls this first and AttachAI then replaces the pose
// set here.
VisBaseEntity_cl* EntityLoader::CreateRoadVehicle(const CreateVehicleMessage& message)
{
    VehicleManager& vehicles = VehicleManager::Instance();
    VehicleReference* pType =
        message.playerOwned
            ? vehicles.FindPlayerVehicleType(VehicleManager::PLAYER_CARS, message.name.c_str())
            : FindAIRoadVehicleType(message);
    VisBaseEntity_cl* pEntity = SpawnVehicle(message, pType, VehicleEntity::s_Type.m_szName);
    if (!pEntity)
        return nullptr;
    // Z is the up axis. A request without a direction leaves the vehicle with the rotation it got
    // from its prefab.
    static const float up[3] = {0, 0, 1};
    PlaceVehicle(*pEntity, message.position, Facing(*pEntity, message.direction, up));
    auto& vehicle = dynamic_cast<VehicleBase&>(*pEntity);
    // Registering comes before entering, so the vehicle is already listed, and marked as
    // player-owned where it is, when the player is put into it.
    RegisterVehicle(message, vehicle);
    if (message.enterNow)
        EnterNow(message, vehicle);
    return pEntity;
}

VisBaseEntity_cl* EntityLoader::CreateStreetCar(const CreateVehicleMessage& message)
{
    return CreateRailVehicle(message, VehicleManager::PLAYER_STREETCARS, &VehicleManager::FindAIStreetCarType,
                             STREETCAR_CLASS);
}

VisBaseEntity_cl* EntityLoader::CreateCableCar(const CreateVehicleMessage& message)
{
    return CreateRailVehicle(message, VehicleManager::PLAYER_CABLECARS, &VehicleManager::FindAICableCarType,
                             CABLECAR_CLASS);
}

// Their routes, schedules and the cable car's start push come with the rail vehicles' own code.
VisBaseEntity_cl* EntityLoader::CreateRailVehicle(const CreateVehicleMessage& message, int iPlayerKind,
                                                  FindAIType findAIType, const char* szEntityClass)
{
    const VehicleManager& vehicles = VehicleManager::Instance();
    // The member pointer is used only for requests that are not player-owned; the player's
    // streetcars and cable cars share one lookup and differ just in the kind passed to it.
    VehicleReference* pType = message.playerOwned
                                  ? vehicles.FindPlayerVehicleType(iPlayerKind, message.name.c_str())
                                  : (vehicles.*findAIType)(message.name.c_str());
    VisBaseEntity_cl* pEntity = SpawnVehicle(message, pType, szEntityClass);
    if (pEntity)
        RegisterVehicle(message, dynamic_cast<VehicleBase&>(*pEntity));
    return pEntity;
}

VisBaseEntity_cl* EntityLoader::CreateAIRoadVehicle(const CreateVehicleMessage& message)
{
    // Checked before anything is loaded, because AttachAI reads the start point's position without
    // testing the pointer again. Refusing here also avoids leaving a listed vehicle behind that
    // has no place on the path network.
    if (!HasStartPoint(message))
        return nullptr;
    VisBaseEntity_cl* pEntity = CreateRoadVehicle(message);
    if (pEntity)
        AttachAI(message, *pEntity);
    return pEntity;
}

// The rail agents' attach needs the rail vehicles' own code.
VisBaseEntity_cl* EntityLoader::CreateAIStreetCar(const CreateVehicleMessage& message)
{
    return HasStartPoint(message) ? CreateStreetCar(message) : nullptr;
}

VisBaseEntity_cl* EntityLoader::CreateAICableCar(const CreateVehicleMessage& message)
{
    return HasStartPoint(message) ? CreateCableCar(message) : nullptr;
}

// Turns the agent kind into an index that counts from zero: category 3 asks for index 0, category
// 5 for 2 and category 8 for 5. A category such as 2 or 9 gives null, which SpawnVehicle reports
// as a missing type.
VehicleReference* EntityLoader::FindAIRoadVehicleType(const CreateVehicleMessage& message)
{
    if (message.category < FIRST_AI_ROAD_KIND || message.category > LAST_AI_ROAD_KIND)
        return nullptr;
    return VehicleManager::Instance().FindAIVehicleType(message.category - FIRST_AI_ROAD_KIND,
                                                        message.name.c_str());
}

VisBaseEntity_cl* EntityLoader::SpawnVehicle(const CreateVehicleMessage& message, VehicleReference* pType,
                                             const char* szEntityClass)
{
    if (!pType) {
        VMessageLog::Warning("EntityLoader - no vehicle type: %s", message.name.c_str());
        return nullptr;
    }
    PrefabLoader loader;
    // Must be set before Load, since the prefab's entities are created during that call and read
    // it there. It is cleared before the result is tested, so a failed load leaves no stale
    // pointer for the next prefab.
    m_pCurrentVehicleData = pType->data.get();
    const bool bLoaded = loader.Load(pType->prefabPath.c_str());
    m_pCurrentVehicleData = nullptr;
    if (!bLoaded) {
        VMessageLog::Warning("EntityLoader - cannot load the prefab: %s", pType->prefabPath.c_str());
        return nullptr;
    }
    VisBaseEntity_cl* pEntity = FindVehicleEntity(loader, szEntityClass);
    if (!pEntity) {
        VMessageLog::Warning("EntityLoader - no %s in the prefab: %s", szEntityClass,
                             pType->prefabPath.c_str());
        return nullptr;
    }
    auto& vehicle = dynamic_cast<VehicleBase&>(*pEntity);
    // Links the entity to its type only after the load. AttachAI later reads the data through
    // m_pData to learn whether the vehicle serves stops.
    vehicle.m_pReference = pType;
    vehicle.m_pData = pType->data.get();
    return pEntity;
}

void EntityLoader::RegisterVehicle(const CreateVehicleMessage& message, VehicleBase& vehicle)
{
    VehicleManager& vehicles = VehicleManager::Instance();
    vehicles.m_LiveVehicles.push_back(&vehicle);
    // AI vehicles appear in the live list alone. A player's vehicle also gets a record, which the
    // manager's list owns through the moved pointer, and the ownership flag.
    if (!message.playerOwned)
        return;
    auto pRecord = std::make_unique<PlayerVehicle>();
    pRecord->vehicle = &vehicle;
    vehicles.m_PlayerVehicles.push_back(std::move(pRecord));
    vehicle.m_bPlayerOwned = true;
}

void EntityLoader::EnterNow(const CreateVehicleMessage& message, VehicleBase& vehicle)
{
    Player* pPlayer = GameManager::Instance().m_pPlayer;
    // Without a player only the entering is skipped; the vehicle stays spawned and registered.
    if (!pPlayer) {
        VMessageLog::Warning("EntityLoader - no player to enter the vehicle: %s", message.name.c_str());
        return;
    }
    pPlayer->SetVehicle(&vehicle);
    pPlayer->SetCameraMode(Player::CAMERA_VEHICLE, 0, true);
}

bool EntityLoader::HasStartPoint(const CreateVehicleMessage& message)
{
    if (!message.startPoint)
        VMessageLog::Warning("EntityLoader - no start point for the AI vehicle: %s", message.name.c_str());
    return message.startPoint != nullptr;
}

void EntityLoader::AttachAI(const CreateVehicleMessage& message, VisBaseEntity_cl& entity)
{
    auto& vehicle = dynamic_cast<VehicleBase&>(entity);
    auto* pController = dynamic_cast<VehicleAIController*>(vehicle.m_pAIController);
    // A missing controller and one of another class both end here, before the entity is made known
    // to the AI manager.
    if (!pController) {
        VMessageLog::Warning("EntityLoader - the AI vehicle has no controller: %s", message.name.c_str());
        return;
    }
    AIManager& ai = AIManager::Instance();
    ai.AddAgentEntity(&entity);
    pController->TakeCollisionBox(entity);
    const int kind = message.category;
    // A vehicle without definition data counts as one that serves no stops.
    const bool bServesStops = vehicle.m_pData && vehicle.m_pData->transportVehicle;
    pController->Attach(&vehicle, message.startPoint, &kind, nullptr, &bServesStops);
    ai.RegisterAgent(pController);

    const float* start = message.startPoint->m_vPosition;
    // Only the position is raised: a start point at height 250 puts the vehicle at 350. The
    // direction below is measured from the unraised point, so the raise does not tilt the
    // vehicle's nose towards the road.
    const float position[3] = {start[0], start[1], start[2] + AI_START_RAISE};
    float up[3], towardsNext[3] = {0, 0, 0};
    entity.GetRotationMatrix().GetColumn(2, up);
    // The next point is read after Attach, which was given the start point to work from. From a
    // start at (100, 200, 0) to a next point at (400, 200, 0) the direction is (300, 0, 0), so the
    // vehicle faces along x.
    if (const PathPoint* pNext = pController->m_pNextPoint)
        for (int i = 0; i < 3; ++i)
            towardsNext[i] = pNext->m_vPosition[i] - start[i];
    const VisMatrix3x3 rotation = Facing(entity, towardsNext, up);
    entity.SetVisibleBitmask(VehicleBase::VISIBLE_VEHICLE_BITS);
    // The mask must not show the vehicle its controller keeps hidden, not even for a frame.
    vehicle.UpdateVisibility();
    PlaceVehicle(entity, position, rotation);
}
