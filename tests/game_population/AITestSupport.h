// Agents for the AI controller tests: vehicles and walkers made by the entity manager, so that
// the AI manager's removal and the controllers' entity handles work on them as in the game,
// standing in a grid of sectors with points placed by hand.
#pragma once

#include "PathTestSupport.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisEntityManager.h"
#include "game/population/AIManager.h"
#include "game/population/AnimatedCharacter_cl.h"
#include "game/population/CharacterAIController.h"
#include "game/population/Passenger.h"
#include "game/population/PassengerAIController.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleData.h"

#include <algorithm>
#include <memory>
#include <string>

// A road vehicle of the bus fixture's size (5000 long, 250 wide, 300 high) with its own
// controller, as the vehicle entity has one.
class AITestCar : public VisBaseEntity_cl, public VehicleBase
{
    V_DECLARE_TYPE(AITestCar)

public:
    AITestCar() : AITestCar(TAG_CAR) {}
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}

    VehicleAIController& Controller() { return *m_pController; }

    VehicleData m_data{"Test.xml"};

protected:
    explicit AITestCar(uint32_t iTag)
        : VehicleBase(iTag), m_pController(std::make_unique<VehicleAIController>())
    {
        m_pOwner = this;
        m_pData = &m_data;
        m_pAIController = m_pController.get();
    }

private:
    std::unique_ptr<VehicleAIController> m_pController;
};

class AITestStreetCar : public AITestCar
{
    V_DECLARE_TYPE(AITestStreetCar)

public:
    AITestStreetCar() : AITestCar(TAG_STREETCAR) {}
};

class AITest : public PathTest
{
protected:
    static constexpr const char* BUS_MODEL = "Models\\Bus.model";
    static constexpr float LIVES_ANYWHERE = 1e9f;

    void SetUp() override
    {
        PathTest::SetUp();
        VFileManager::Instance().AddDataDirectory(std::string(SOLVARA_FIXTURES) + "/vehicle_base");
        VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR);
        VTimer::Instance().Reset();
        BuildGrid(2, 1);
        // The agents live wherever they stand unless a test moves the limit.
        AIManager::Instance().m_Config.NPCLifeDistance = LIVES_ANYWHERE;
        AIManager::Instance().m_Config.VehicleLifeDistance = LIVES_ANYWHERE;
    }
    void TearDown() override
    {
        PathTest::TearDown();
        VTimer::Instance().Reset();
    }

    // A vehicle of that class at the position, started at the point (null: off the network).
    template <class Car = AITestCar>
    static Car& SpawnCar(float x, float y, PathPoint* pStart, int iKind = AIController::KIND_CAR)
    {
        const float at[3] = {x, y, 0};
        auto* pCar =
            static_cast<Car*>(VisEntityManager::Instance().CreateEntity(Car::s_Type.m_szName, at, BUS_MODEL));
        VehicleAIController& controller = pCar->Controller();
        controller.TakeCollisionBox(*pCar);
        const bool bServesStops = false;
        controller.Attach(pCar, pStart, &iKind, nullptr, &bServesStops);
        RegisterAgent(*pCar, controller);
        return *pCar;
    }
    // A pedestrian at the position with its own controller, started off the network.
    static AnimatedCharacter_cl& SpawnWalker(float x, float y)
    {
        const float at[3] = {x, y, 0};
        auto* pWalker = static_cast<AnimatedCharacter_cl*>(
            VisEntityManager::Instance().CreateEntity(AnimatedCharacter_cl::s_Type.m_szName, at));
        AIController& controller = *pWalker->GetController();
        const int kind = AIController::KIND_PEDESTRIAN;
        controller.Start(nullptr, &kind, nullptr, pWalker);
        controller.m_pCharacter = pWalker;
        RegisterAgent(*pWalker, controller);
        return *pWalker;
    }
    // A passenger at the position, started off the network as the entity loader starts one.
    static Passenger& SpawnPassenger(float x, float y)
    {
        const float at[3] = {x, y, 0};
        auto* pPassenger = static_cast<Passenger*>(
            VisEntityManager::Instance().CreateEntity(Passenger::s_Type.m_szName, at));
        const int kind = AIController::KIND_PASSENGER;
        pPassenger->GetPassengerController()->Start(pPassenger, &kind, nullptr);
        RegisterAgent(*pPassenger, *pPassenger->GetController());
        return *pPassenger;
    }
    static void RegisterAgent(VisBaseEntity_cl& entity, AIController& controller)
    {
        AIManager::Instance().AddAgentEntity(&entity);
        AIManager::Instance().RegisterAgent(&controller);
    }
    // A point of the network usable by every kind.
    static PathPoint* AddOpenPoint(int iID, float x, float y)
    {
        PathPoint* pPoint = AddPoint(iID, x, y);
        pPoint->m_bCanBeUsedByPedestrians = pPoint->m_bCanBeUsedByPassengers = 1;
        pPoint->m_bCanBeUsedByTrams = pPoint->m_bCanBeUsedByTrolleyBuses = 1;
        pPoint->m_bCanBeUsedByCableCars = 1;
        return pPoint;
    }
    static bool IsAlive(const VisBaseEntity_cl* pEntity)
    {
        return VisEntityManager::Instance().Contains(pEntity);
    }
    static bool IsListed(const AIController* pController)
    {
        const std::vector<AIController*>& agents = AIManager::Instance().GetAgents();
        return std::find(agents.begin(), agents.end(), pController) != agents.end();
    }
};
