// AI traffic in a new game of the sample city, headless through the game module: vehicles made by
// the entity loader drive on their own wheels along a road of points laid on the street in front
// of the home, stop at the city's car light while its phase keeps it red and go on once it turns
// green, and a bus stands at its stop with its doors open. The AI manager's scheduling is stood in
// for by marking the agents due every frame.
#include "engine/base/VTimer.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/core/SpawnRequest.h"
#include "game/core/app/GameManager.h"
#include "game/gameplay/BusStopProperty.h"
#include "game/population/AIManager.h"
#include "game/population/KeyControlledCharacter.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Player.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "game/population/TrafficController.h"
#include "game/population/TrafficManager.h"
#include "game/population/TrafficPhase.h"
#include "game/population/VehicleAIController.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/components/VehicleDoorComponent.h"
#include "game/vehicles/road/VehicleEntity.h"
#include "support/GameFixture.h"
#include "support/SampleCity.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int FRAMES_PER_SECOND = 60; // the headless frame
constexpr float ROAD_Y = 5000.0f;     // the street in front of the home, clear of the blocks
constexpr float POINT_SPACING = 1500.0f;
constexpr int POINT_COUNT = 6;
constexpr float SPEED_LIMIT = 40.0f; // km/h
// How near a stop's door point a standing vehicle's door is: the vehicles halt a little short of
// or past their stop by how fast they came.
constexpr float DOOR_POINT_REACH = 300.0f;
// Beside the north road's pavement, west of its stop, where the camera sees the bus come.
constexpr float kNorthRoadWatch[3] = {16500.0f, 26500.0f, 100.0f};

class SampleCityAITrafficTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
        StartNewGameFromMenu();
        Run(2);
    }

    // Points of our own eastwards along the street, each leading straight on to the next.
    void LayRoad(float fFromX)
    {
        PathPoint* pLast = nullptr;
        for (int i = 0; i < POINT_COUNT; ++i) {
            auto* pPoint = new PathPoint;
            pPoint->m_iID = 9000 + i;
            pPoint->m_vPosition[0] = fFromX + POINT_SPACING * float(i);
            pPoint->m_vPosition[1] = ROAD_Y;
            pPoint->m_bCanBeUsedByCars = 1;
            pPoint->m_fSpeedLimit = SPEED_LIMIT;
            PathManager::Instance().m_Points.push_back(pPoint);
            if (pLast)
                pLast->m_pStraight = pPoint;
            m_road.push_back(pLast = pPoint);
        }
    }
    VehicleEntity* SpawnAI(int iKind, const char* szName) { return SpawnAI(iKind, szName, *m_road.front()); }
    static VehicleEntity* SpawnAI(int iKind, const char* szName, PathPoint& start)
    {
        VehicleSpawnRequest request;
        request.type = VehicleBase::TAG_CAR;
        request.category = iKind;
        request.name = szName;
        request.startPoint = &start;
        std::copy_n(start.m_vPosition, 3, request.position);
        PostCreateVehicleMessage(request);
        Run();
        const auto& agents = AIManager::Instance().GetVehicleAgents();
        if (agents.empty())
            return nullptr;
        auto* pController = static_cast<VehicleAIController*>(agents.back());
        return dynamic_cast<VehicleEntity*>(pController->m_pVehicle);
    }
    // Frames with the agents due every frame, until the condition holds or the seconds are up;
    // whether it held.
    static bool DriveUntil(const std::function<bool()>& done, float fSeconds)
    {
        for (int i = 0; i < int(fSeconds * FRAMES_PER_SECOND); ++i) {
            for (AIController* pAgent : AIManager::Instance().GetAgents())
                pAgent->m_bUpdated = false;
            Run();
            if (done())
                return true;
        }
        return false;
    }
    static VehicleAIController& AI(VehicleEntity& vehicle) { return *vehicle.GetAIController(); }
    // The player on foot carried there, and frames until the zone and the sector of the point
    // have come in round the camera that follows him; whether they did.
    static bool CarryPlayerTo(const float at[3], const PathPoint& point)
    {
        static const float keepFacing[3] = {0, 0, 0};
        KeyControlledCharacter* pCharacter = GameManager::Instance().m_pPlayer->GetCharacter();
        if (!pCharacter)
            return false;
        pCharacter->SetPositionAndDirection(keepFacing, at);
        for (int i = 0; i < 600; ++i) {
            const VisZoneResource_cl* pZone = FindZoneAtPosition(point.m_vPosition);
            const Sector* pSector = SectorManager::Instance().GetSectorAt(point.m_vPosition);
            if (pZone && pZone->IsLoaded() && pSector && pSector->IsActive())
                return true;
            Run();
        }
        return false;
    }
    // Ground-plane distance from a point of the vehicle's model to a point of the network.
    static float DoorDistance(const VehicleEntity& vehicle, const char* szNode, const PathPoint& point)
    {
        const VisObject3D_cl* pNode = vehicle.FindPassengerPoint(szNode);
        if (!pNode)
            return 1e9f;
        const float* at = pNode->GetPosition();
        return std::hypot(at[0] - point.m_vPosition[0], at[1] - point.m_vPosition[1]);
    }
    int IndexOf(const PathPoint* pPoint) const
    {
        const auto it = std::find(m_road.begin(), m_road.end(), pPoint);
        return it == m_road.end() ? -1 : int(it - m_road.begin());
    }

    std::vector<PathPoint*> m_road;
};

TEST_F(SampleCityAITrafficTest, ACarFollowsThePointsInTurnStopsAtRedAndGoesAtGreen)
{
    // Our car alone on the street: the AI sends out nobody else.
    AIManager::Instance().m_Config.MaxAICount = 0;
    LayRoad(11000.0f);
    PathPoint* pRed = m_road[4];
    // The city's car light takes our point as one of its own.
    TrafficController* pLight = SampleCity::Light(SampleCity::CAR_LIGHT);
    ASSERT_NE(pLight, nullptr);
    pLight->m_ControlledPoints.push_back(pRed);
    const TrafficPhase* pPhase = TrafficManager::Instance().GetPhase(pLight->m_ePhaseType);
    ASSERT_NE(pPhase, nullptr);
    const auto red = [&] {
        return !pPhase->m_bActive && pLight->GetLampState() == TrafficController::LAMP_RED;
    };
    // A new game starts in the cars' phase; the car sets out once the light has turned red.
    ASSERT_TRUE(DriveUntil(red, 40.0f)) << "the car light never turned red";
    EXPECT_FALSE(pRed->m_bPassGeneral);
    VehicleEntity* pCar = SpawnAI(AIController::KIND_CAR, "Sedan");
    ASSERT_NE(pCar, nullptr);
    VehicleAIController& controller = AI(*pCar);

    // Every point passed in turn, and the car standing short of the red one.
    std::vector<int> passed;
    const bool bStopped = DriveUntil(
        [&] {
            const int iIndex = IndexOf(controller.m_pPreviousPoint);
            if (passed.empty() || passed.back() != iIndex)
                passed.push_back(iIndex);
            return controller.m_pTargetPoint == pRed && pCar->m_fSpeed < 0.1f && controller.m_fBrake > 0.0f;
        },
        20.0f);
    ASSERT_TRUE(bStopped) << "at x " << pCar->GetPosition()[0] << ", " << pCar->m_fSpeed << " m/s";
    ASSERT_TRUE(red()) << "the light turned green before the car stood";
    EXPECT_EQ(passed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_LT(pCar->GetPosition()[0], pRed->m_vPosition[0]);
    EXPECT_NEAR(pCar->GetPosition()[1], ROAD_Y, 150.0f) << "off the road";
    EXPECT_TRUE(pCar->m_iLightFlags & VehicleAIController::BRAKE_LIGHTS);

    // Standing for as long as the light's phase keeps it red; then it turns green.
    int iRedFrames = 0;
    ASSERT_TRUE(DriveUntil(
        [&] {
            if (!red())
                return true;
            ++iRedFrames;
            EXPECT_LT(pCar->m_fSpeed, 0.1f);
            EXPECT_EQ(controller.m_pTargetPoint, pRed);
            return false;
        },
        40.0f))
        << "the car light never turned green";
    EXPECT_GT(iRedFrames, 3 * FRAMES_PER_SECOND);
    EXPECT_TRUE(pPhase->m_bActive);
    ASSERT_TRUE(DriveUntil([&] { return controller.m_pPreviousPoint == pRed; }, 30.0f))
        << "at x " << pCar->GetPosition()[0];
    EXPECT_TRUE(pRed->m_bPassGeneral);
    EXPECT_GT(pCar->m_fSpeed, 1.0f);
}

TEST_F(SampleCityAITrafficTest, ABusStandsAtItsStopTenSecondsWithItsDoorsOpen)
{
    LayRoad(11000.0f);
    PathPoint* pStop = m_road[3];
    pStop->m_bIsBusStopPoint = 1;
    pStop->m_pBusStop = new BusStopProperty;
    pStop->m_pBusStop->m_pPathPoint = pStop;
    VehicleEntity* pBus = SpawnAI(AIController::KIND_BUS, "CityBus");
    ASSERT_NE(pBus, nullptr);
    VehicleAIController& controller = AI(*pBus);
    ASSERT_TRUE(controller.m_bStopsAtBusStops);
    ASSERT_GT(pBus->GetDoorCount(), 0);
    const auto doorsOpen = [pBus] {
        for (int i = 0; i < pBus->GetDoorCount(); ++i)
            if (pBus->GetDoor(i)->m_iState != VehicleDoorComponent::STATE_OPEN)
                return false;
        return true;
    };

    ASSERT_TRUE(DriveUntil(doorsOpen, 60.0f)) << "at x " << pBus->GetPosition()[0];
    EXPECT_EQ(controller.m_pCurrentStop, pStop);
    EXPECT_NEAR(pBus->GetPosition()[0], pStop->m_vPosition[0], 1500.0f) << "not at its stop";
    EXPECT_EQ(controller.m_iIndicator, VehicleAIController::INDICATOR_HAZARD);
    const float fArrived = controller.m_fStopArrivalTime;
    int iOpenFrames = 0;
    int iStandingFrames = 0;
    DriveUntil(
        [&] {
            iOpenFrames += doorsOpen();
            iStandingFrames += pBus->m_fSpeed < 0.1f;
            return !controller.m_bHaltedAtBusStop;
        },
        30.0f);
    // The ten seconds count from where it began to stop: it brakes to a stand, opens its doors
    // and keeps them open as long as it stands there.
    EXPECT_FALSE(controller.m_bHaltedAtBusStop) << "still at its stop after 30 s";
    EXPECT_GT(float(VTimer::Instance().GetTime()) - fArrived, 10.0f);
    EXPECT_LT(float(VTimer::Instance().GetTime()) - fArrived, 10.1f);
    EXPECT_GE(iOpenFrames, 7 * FRAMES_PER_SECOND);
    EXPECT_GE(iOpenFrames, iStandingFrames - 1);
    ASSERT_TRUE(DriveUntil([&] { return IndexOf(controller.m_pPreviousPoint) > 3; }, 30.0f))
        << "it never drove on";
}

// An AI bus and an AI trolley bus on the city's own network halt at their stops, the buses' on the
// street in front of the home and on the north road (the player, on foot, gone along to watch),
// the trolley buses' on the east road, each with its front door at the stop's front door point,
// where the passengers queue, and its rear door at the rear door point, where those who leave go.
TEST_F(SampleCityAITrafficTest, ABusAndATrolleyBusHaltAtTheirStopsWithTheirDoorsAtTheStopsDoorPoints)
{
    AIManager::Instance().m_Config.MaxAICount = 0;
    const struct
    {
        int kind;
        const char *name, *from, *stop, *front, *rear;
        const float* watchFrom; // where the player stands; null: at home
    } cases[] = {{AIController::KIND_BUS, "CityBus", "Car_0", "Car_2", "Stop_Front", "Stop_Rear", nullptr},
                 {AIController::KIND_TROLLEY_BUS, "TrolleyBus", "Car_2", "Car_5", "Trolley_Front",
                  "Trolley_Rear", nullptr},
                 {AIController::KIND_BUS, "CityBus", "Car_9", "Car_North", "North_Front", "North_Rear",
                  kNorthRoadWatch}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop);
        PathPoint* pStart = SampleCity::PointNamed(c.from);
        const PathPoint* pStop = SampleCity::PointNamed(c.stop);
        const PathPoint* pFront = SampleCity::PointNamed(c.front);
        const PathPoint* pRear = SampleCity::PointNamed(c.rear);
        ASSERT_TRUE(pStart && pStop && pFront && pRear);
        if (c.watchFrom)
            ASSERT_TRUE(CarryPlayerTo(c.watchFrom, *pStart)) << "the zone never streamed in";
        VehicleEntity* pBus = SpawnAI(c.kind, c.name, *pStart);
        ASSERT_NE(pBus, nullptr);
        VehicleAIController& controller = AI(*pBus);
        ASSERT_TRUE(DriveUntil([&] { return controller.m_bHaltedAtBusStop && pBus->m_fSpeed < 0.1f; }, 60.0f))
            << "at " << pBus->GetPosition()[0] << ", " << pBus->GetPosition()[1];
        EXPECT_EQ(controller.m_pCurrentStop, pStop);
        EXPECT_LT(DoorDistance(*pBus, "wp_door_front", *pFront), DOOR_POINT_REACH);
        EXPECT_LT(DoorDistance(*pBus, "wp_door_back", *pRear), DOOR_POINT_REACH);
        AIManager::Instance().RemoveAgent(pBus->GetAIController());
        Run();
    }
}

} // namespace
