// A new game in the sample city as a player starts it, headless through the game module: the
// menu's new game builds the state from the catalogue, the world's load puts the camera at home
// with the pickup beside it and the city's places listed, the network comes into the sectors
// round the camera, and the traffic lights open and close the points they stand at.
#include "engine/core/VisObject3D_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/StringTable.h"
#include "game/gameplay/ComponentManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "game/population/PathManager.h"
#include "game/population/PathPoint.h"
#include "game/population/Sector.h"
#include "game/population/SectorManager.h"
#include "support/GameFixture.h"

#include <algorithm>

namespace {

constexpr uint64_t kCarLight = 0x5000000000000001; // tools/make_test_city.py
constexpr uint64_t kWalkLight = 0x5000000000000002;
constexpr int kFramesPerSecond = 60; // the headless frame

class SampleCityNewGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        g_pGameApp->CreateLogoMasks();
    }
    static const PathPoint* PointNamed(const char* szName)
    {
        const auto& points = PathManager::Instance().m_Points;
        auto it = std::find_if(points.begin(), points.end(),
                               [&](const PathPoint* p) { return p->m_szName == szName; });
        return it == points.end() ? nullptr : *it;
    }
    static bool VehicleRequested(const char* szName)
    {
        for (int i = 0; i < g_pMessageManager->GetMessageCount(); ++i)
            if (auto* pVehicle = dynamic_cast<CreateVehicleMessage*>(g_pMessageManager->GetMessage(i)))
                if (pVehicle->name == szName)
                    return true;
        return false;
    }
};

TEST_F(SampleCityNewGameTest, ANewGameStartsAtHomeWithThePickupAndTheCitysNetworkAndLightsAtWork)
{
    StartNewGameFromMenu();
    const GameState& state = *GameStateManager::Instance().m_pGameState;

    // The state of a new game: the catalogue's variables, the start time and credits.
    EXPECT_FALSE(state.m_bLoaded);
    EXPECT_NE(state.FindVariable("V_Passengers"), nullptr);
    TiXmlDocument values;
    StringTable::Load("Strings\\GameValues.xml", values);
    EXPECT_EQ(state.m_fCredits, StringTable::GetFloat(values, "PlayerStartCredits"));
    EXPECT_GT(state.m_fCredits, 0.0f);
    EXPECT_NEAR(state.m_fTimeOfDay, StringTable::GetFloat(values, "GameStartTime"), 0.001f);

    // At home, the pickup asked for beside it, the city's place listed.
    const SpawnPointComponent* pHome =
        ComponentManager::Instance().FindSpawnPoint(SpawnPointComponent::SPAWNPOINT_PLAYER, "housePlayer");
    ASSERT_NE(pHome, nullptr);
    const float* home = static_cast<const VisObject3D_cl*>(pHome->GetOwner())->GetPosition();
    const float* camera = VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    EXPECT_FLOAT_EQ(camera[0], home[0]);
    EXPECT_FLOAT_EQ(camera[1], home[1]);
    ASSERT_EQ(state.m_VehicleStates.size(), 1u);
    EXPECT_EQ(state.m_VehicleStates[0].vehicleName, "Pickup");
    EXPECT_TRUE(VehicleRequested("Pickup"));
    ASSERT_EQ(state.m_LocationStates.size(), 1u);
    EXPECT_EQ(state.m_LocationStates[0].m_iLocationID, 1u);

    // The network, read once into the sectors; those round the camera are active from the first
    // frame of the game on.
    Run();
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Couldn't"), 0);
    const SectorManager& sectors = SectorManager::Instance();
    EXPECT_EQ(sectors.m_iPlacedPoints, int(PathManager::Instance().m_Points.size()));
    EXPECT_GT(sectors.m_iPlacedPoints, 0);
    const float beside[3] = {camera[0] + 10000.0f, camera[1] + 10000.0f, camera[2]};
    for (const float* position : {camera, beside}) {
        const Sector* pSector = sectors.GetSectorAt(position);
        ASSERT_NE(pSector, nullptr);
        EXPECT_TRUE(pSector->IsActive());
    }

    // The car light lets cars through while its phase is green and stops them from yellow on;
    // the walk light beside it lets the passengers cross in the other phase.
    const PathPoint* pTurnOff = PointNamed("Car_1");
    const PathPoint* pCrossing = PointNamed("Way_Crossing");
    ASSERT_NE(pTurnOff, nullptr);
    ASSERT_NE(pCrossing, nullptr);
    EXPECT_EQ(pTurnOff->m_TrafficLights, std::vector<uint64_t>{kCarLight});
    EXPECT_EQ(pCrossing->m_TrafficLights, std::vector<uint64_t>{kWalkLight});
    // A second in, once the lights have found their points: the cars' phase.
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        Run();
    EXPECT_TRUE(pTurnOff->m_bPassGeneral);
    EXPECT_FALSE(pCrossing->m_bPassGeneral);
    bool turnOffClosed = false, crossingOpened = false, bothOpen = false;
    for (int frame = 0; frame < 34 * kFramesPerSecond; ++frame) {
        Run();
        turnOffClosed |= !pTurnOff->m_bPassGeneral;
        crossingOpened |= pCrossing->m_bPassGeneral;
        bothOpen |= pTurnOff->m_bPassGeneral && pCrossing->m_bPassGeneral;
    }
    EXPECT_TRUE(turnOffClosed);
    EXPECT_TRUE(crossingOpened);
    EXPECT_FALSE(bothOpen) << "cars and walkers had the crossing at once";
}

} // namespace
