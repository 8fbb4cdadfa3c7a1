// The AI manager over a row of three sectors with the camera in the first: its scheduling, its
// limits and rotation over a spawn point of every kind in the second sector, its removals and
// its despawning, and the reading of Config\AI.xml.
#include "AITestSupport.h"

#include "engine/base/VFourCC.h"
#include "engine/base/VRandom.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/app/EntityLoader.h"
#include "game/core/app/GameManager.h"
#include "game/environment/WeatherManager.h"
#include "game/population/PassengerAIController.h"
#include "game/population/Sector.h"
#include "game/vehicles/VehicleManager.h"
#include "game/vehicles/VehicleReference.h"

#include <deque>
#include <map>
#include <optional>

namespace {

// In the middle of the left three columns of a grid of four by three sectors (sector 5); the
// right column is inactive.
constexpr float CAMERA[3] = {15000, 15000, 0};
// Sectors are numbered row by row, four to a row, so 10 is row 2, column 2 (2 * 4 + 2), diagonally
// next to the camera's sector 5 (1 * 4 + 1). It is still active, so an agent there goes for its
// distance and not for its sector.
constexpr int FAR_SECTOR = 10;     // its corner is 19,800 from the camera
constexpr int INACTIVE_SECTOR = 7; // the right column

// Every key, with room to spawn one of each kind (the camera stands within every distance).
std::string AIConfigText(const std::string& extra = "")
{
    // The minimum distances of 0 and maximum distances of 100000 keep distance from deciding a
    // spawn. The limit tests take their numbers from the Max counts here, and the tests that drop
    // or change a key search for its exact text, so its spelling and spacing must stay in step
    // with theirs.
    return "<ai><UpdateFrequency value=\"10\" /><MinFramesForSpawning value=\"30\" />"
           "<NPCSpawnInterval value=\"1\" /><PassengerSpawnInterval value=\"1\" />"
           "<CarSpawnInterval value=\"1\" /><BusSpawnInterval value=\"1\" />"
           "<TrolleyBusSpawnInterval value=\"1\" /><TruckSpawnInterval value=\"1\" />"
           "<TramSpawnInterval value=\"1\" /><CableCarSpawnInterval value=\"1\" />"
           "<MaxAICount value=\"100\" /><MaxNPCCount value=\"40\" /><MaxPassengerCount value=\"20\" />"
           "<MaxCarCount value=\"30\" /><MaxBusCount value=\"5\" /><MaxTrolleyBusCount value=\"3\" />"
           "<MaxTruckCount value=\"10\" /><MaxTramCount value=\"2\" /><MaxCableCarCount value=\"2\" />"
           "<MinNPCDistance value=\"0\" /><MaxNPCDistance value=\"100000\" /><NPCToNPCDistance value=\"10\" "
           "/>"
           "<NPCLifeDistance value=\"8000\" /><VehicleLifeDistance value=\"12000\" />"
           "<MinVehicleDistance value=\"0\" /><MaxVehicleDistance value=\"100000\" />"
           "<VehicleToVehicleDistance value=\"10\" /><TramSpawnTime value=\"0\" />"
           "<CableCarSpawnTime value=\"0\" /><TrafficDensityDay value=\"1\" />"
           "<TrafficDensityNight value=\"0.5\" />"
           "<pedestrians><name value=\"AnnaL\" /><name value=\"Max\" /></pedestrians>"
           "<passengers><name value=\"Rider\" /></passengers>" +
           extra + "</ai>";
}

// The managers are singletons that outlive a test, so SetUp puts them in a known state and
// TearDown empties them again. Tests change the manager's config and counts directly; the next
// Reset reads AI.xml again and undoes that.
class AIManagerTest : public AITest
{
protected:
    void SetUp() override
    {
        // The base comes first because it prepares m_dir, which the zone file below is written
        // into. AI.xml has to be in place before Reset, which reads it, and UpdateDensity follows
        // so that the limits use the density for noon.
        AITest::SetUp();
        MessageManager::Create();
        // Sectors and points are drawn at random. A fixed seed repeats the same draws in every
        // run, so a test that allows 300 calls for one spawn gives the same answer each time.
        VRandom::Seed(VRandom::DEFAULT_SEED);
        std::filesystem::create_directories(m_dir / "world/Zones");
        std::ofstream(m_dir / "world/Zones/AITest.vzone") << "<zone />\n";
        const float lo[3] = {-100000, -100000, -100000}, hi[3] = {100000, 100000, 100000};
        m_pZone = VisZoneResourceManager::Instance().AddZone(
            new VisZoneResource_cl("Zones\\AITest.vzone", VisBoundingBox(lo, hi)));
        ASSERT_TRUE(m_pZone->EnsureLoaded());
        m_pZone->m_fCacheInMargin = 18000.0f; // agents go beyond 15000
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(CAMERA);
        WeatherManager::Instance().m_fTimeOfDay = 0.5f;
        // One type in each list from AI_CARS to AI_CABLECARS gives every vehicle kind something to
        // choose when it spawns.
        for (int list = VehicleManager::AI_CARS; list <= VehicleManager::AI_CABLECARS; ++list)
            AddType(list, "Type" + std::to_string(list));
        ProvideConfig("AI.xml", AIConfigText());
        AI().Reset();
        AI().UpdateDensity();
    }
    void TearDown() override
    {
        // The manager lets go of its agents first, while the message manager and the entities
        // still exist.
        AI().Clear();
        MessageManager::Destroy();
        // Without this the next SetUp would add a second type to each list, as the vehicle manager
        // lives on between tests.
        for (auto& list : VehicleManager::Instance().m_AITypes)
            list.clear();
        VisZoneResourceManager::Instance().RemoveAllZones();
        WeatherManager::Instance().m_fTimeOfDay = 0.5f;
        AITest::TearDown();
    }
    static AIManager& AI() { return AIManager::Instance(); }
    bool Logged(const std::string& text) const
    {
        // A match anywhere in a message counts, so callers pass only the telling word, such as a
        // key's name.
        const auto& messages = m_log.All();
        return std::any_of(messages.begin(), messages.end(),
                           [&](const VMessage& m) { return m.text.find(text) != std::string::npos; });
    }
    static void AddType(int list, const std::string& name)
    {
        // The list takes over the new type; it lives until TearDown clears the list.
        auto pType = std::make_unique<VehicleReference>();
        pType->name = name;
        VehicleManager::Instance().m_AITypes[size_t(list)].push_back(std::move(pType));
    }

    // In the sector right of the camera's, a spawn point for each kind, its successor nearer
    // the camera.
    void BuildNetwork()
    {
        // Kind k gets the points k * 10 and k * 10 + 1 on a line of its own: the car, kind 3, has
        // 30 at (25000, 13000) and 31 at (22000, 13000). The camera is at x 15000, so the way from
        // the first to the second leads towards it, which the rail vehicles need.
        for (int kind = 1; kind <= AIManager::KIND_COUNT; ++kind) {
            PathPoint* pSpawn = AddPoint(kind * 10, 25000, 10000.0f + 1000.0f * float(kind), false);
            PathPoint* pNext = AddPoint(kind * 10 + 1, 22000, 10000.0f + 1000.0f * float(kind), false);
            for (PathPoint* pPoint : {pSpawn, pNext})
                MakeUsableBy(*pPoint, kind);
            // Only the outer point may spawn; the inner one is there to be its successor.
            pSpawn->m_bIsSpawnPoint = 1;
            pSpawn->m_iStraightID = pNext->m_iID;
            m_spawnPoints[kind] = pSpawn;
        }
        // The points exist before the grid is built and they are placed in it. The active sectors
        // are worked out last, from the camera's position.
        BuildGrid(4, 3);
        PlaceAll();
        SectorManager::Instance().UpdateActiveSectors(CAMERA);
    }
    static void MakeUsableBy(PathPoint& point, int kind)
    {
        // Indexed by kind - 1. Cars, buses and trucks share one flag, so the two restrictions set
        // below are what tells their points apart.
        int PathPoint::*const flags[] = {
            &PathPoint::m_bCanBeUsedByPedestrians,  &PathPoint::m_bCanBeUsedByPassengers,
            &PathPoint::m_bCanBeUsedByCars,         &PathPoint::m_bCanBeUsedByCars,
            &PathPoint::m_bCanBeUsedByTrolleyBuses, &PathPoint::m_bCanBeUsedByCars,
            &PathPoint::m_bCanBeUsedByTrams,        &PathPoint::m_bCanBeUsedByCableCars};
        point.*flags[kind - 1] = 1;
        // Cars and trucks keep off the bus's point; buses and trucks off the car's.
        point.m_bBussesOnly = kind == AIController::KIND_BUS;
        // The truck's point gets neither restriction, so a car may start there too. A test that
        // wants to keep cars from spawning has to take both points.
        point.m_bNoTrucks = kind == AIController::KIND_CAR;
    }
    // Only the kind may spawn: the others are at their limit.
    static void OnlyKind(int kind)
    {
        // A maximum of 0 gives a limit of 0 at any density. Call it after Reset, which would load
        // the maximums again.
        for (int other = 1; other <= AIManager::KIND_COUNT; ++other)
            if (other != kind)
                AI().m_Config.MaxCount[other - 1] = 0;
    }
    // The kinds of the requests posted so far, in order (7 and 8 for the rail vehicles).
    static std::vector<int> PostedKinds()
    {
        std::vector<int> kinds;
        for (int i = 0; i < g_pMessageManager->GetMessageCount(); ++i) {
            const Message* pMessage = g_pMessageManager->GetMessage(i);
            // A character request tells its kind by its type, a rail vehicle's by its own type
            // code, and a road vehicle's by its category, which holds the kind's number (3 to 6).
            if (const auto* pCharacter = dynamic_cast<const CreateCharacterMessage*>(pMessage))
                kinds.push_back(pCharacter->type == VFourCC("PEDS") ? 1 : 2);
            else if (const auto* pVehicle = dynamic_cast<const CreateVehicleMessage*>(pMessage))
                kinds.push_back(pVehicle->type == VFourCC("VSCR")   ? 7
                                : pVehicle->type == VFourCC("VCCR") ? 8
                                                                    : pVehicle->category);
        }
        return kinds;
    }
    static const PathPoint* StartPointOf(const Message* pMessage)
    {
        // Null when the message is neither kind of spawn request, so callers check the result
        // before using it.
        if (const auto* pCharacter = dynamic_cast<const CreateCharacterMessage*>(pMessage))
            return pCharacter->startPoint;
        const auto* pVehicle = dynamic_cast<const CreateVehicleMessage*>(pMessage);
        return pVehicle ? pVehicle->startPoint : nullptr;
    }
    // Calls until one request is posted; false when none came in that many.
    static bool SpawnOne(int calls = 300)
    {
        // One call may well post nothing, as the sector and point drawn can be unsuitable, hence
        // the many tries. Requests stay queued until a test processes or deletes them, so a higher
        // count means a new one.
        const int before = g_pMessageManager->GetMessageCount();
        for (int i = 0; i < calls; ++i) {
            AI().SpawnAgents();
            if (g_pMessageManager->GetMessageCount() > before)
                return true;
        }
        return false;
    }

    VisZoneResource_cl* m_pZone = nullptr;
    // Keyed by kind, 1 to 8. Empty until BuildNetwork has run.
    std::map<int, PathPoint*> m_spawnPoints;
};

// Plain controllers: the scheduling only marks them.
struct MarkedAgents
{
    explicit MarkedAgents(int count)
    {
        // The manager is given the address of each agent inside the container, so the agents must
        // stay where they are while more are added.
        for (int i = 0; i < count; ++i)
            AIManager::Instance().RegisterAgent(&agents.emplace_back(AIController::TAG_CHARACTER));
    }
    // The manager drops its pointers here, before the agents themselves are destroyed.
    ~MarkedAgents() { AIManager::Instance().Clear(); }
    // Marks of this frame, each agent's flag set again after.
    int TakeMarks(std::vector<int>& perAgent)
    {
        // The scheduler marks an agent by clearing m_bUpdated. Setting the flag again lets the
        // next frame's marks be told from this one's, and perAgent adds them up over the cycle.
        int marked = 0;
        for (size_t i = 0; i < agents.size(); ++i)
            if (!agents[i].m_bUpdated) {
                ++marked;
                ++perAgent[i];
                agents[i].m_bUpdated = true;
            }
        return marked;
    }
    // A deque, because emplace_back at its end never moves the elements already there; a growing
    // vector would leave the manager with dead addresses.
    std::deque<AIController> agents;
};

// At 60 frames a second and 10 updates each, the agents marked per frame are agents * 10 / 60,
// rounded up. 30 agents give 5 a frame for 60 frames; 7 give 1.17, so 2 a frame, and their 70
// updates are done after 35 frames; a single agent gets 1 a frame for 10 frames.
TEST_F(AIManagerTest, EachAgentThinksUpdateFrequencyTimesInACycleOfAboutASecond)
{
    const struct
    {
        int agents;
        int perFrame;
        int cycleFrames;
    } cases[] = {{30, 5, 60}, {7, 2, 35}, {1, 1, 10}, {120, 20, 60}};
    for (const auto& c : cases) {
        // Forgets the frame rate measured in the previous case, so that the first loop has it to
        // measure again.
        AI().Reset();
        MarkedAgents agents(c.agents);
        std::vector<int> marks(size_t(c.agents), 0);
        // The first second measures the frame rate and marks nobody; its last frame begins the
        // cycle.
        int frames = 0, marked = 0;
        // m_iFps stays 0 until the rate is known. The bound of 100 frames ends the loop if it
        // never is, and the assertion after it then fails.
        while (AI().m_iFps == 0 && frames++ < 100) {
            AI().ScheduleUpdates(1.0f / 60.0f);
            marked = agents.TakeMarks(marks);
            EXPECT_EQ(marked, AI().m_iFps == 0 ? 0 : c.perFrame) << c.agents;
        }
        ASSERT_EQ(AI().m_iFps, 60) << c.agents;
        // Starts at 1 because the last frame of the loop above already marked agents. The first
        // frame without marks ends the cycle, so the value then is the number of frames that
        // marked some.
        int cycle = 1;
        for (;; ++cycle) {
            ASSERT_LT(cycle, 200) << c.agents;
            AI().ScheduleUpdates(1.0f / 60.0f);
            marked = agents.TakeMarks(marks);
            if (marked == 0)
                break;
            EXPECT_EQ(marked, c.perFrame) << c.agents << " frame " << cycle;
        }
        EXPECT_EQ(cycle, c.cycleFrames) << c.agents;
        // The total alone could hide an agent passed over while another is marked twice; this
        // checks each one.
        for (int n : marks)
            EXPECT_GE(n, 10) << c.agents;
    }
}

// The limit is the maximum times the shares that apply, rounded down. Cars at night: 30 * 0.5 *
// 0.5 = 7.5, so 7. Trucks by day: 10 * 0.2 = 2. Buses and trolley buses take only the density in
// force (5 * 0.5 = 2.5, so 2), and the rail vehicles neither, staying at 2 at night.
TEST_F(AIManagerTest, EachKindsLimitTakesTheDensityInForceAndTheUsersDensity)
{
    // Day density 1, night 0.5; the user's defaults: cars 50, trucks 20, pedestrians and
    // passengers 50 per cent.
    const struct
    {
        int kind;
        float timeOfDay;
        int limit;
    } cases[] = {{1, 0.5f, 20}, {1, 0.9f, 10}, {2, 0.5f, 10}, {3, 0.5f, 15}, {3, 0.1f, 7},
                 {4, 0.5f, 5},  {4, 0.9f, 2},  {5, 0.5f, 3},  {5, 0.9f, 1},  {6, 0.5f, 2},
                 {6, 0.9f, 1},  {7, 0.9f, 2},  {8, 0.5f, 2}};
    for (const auto& c : cases) {
        WeatherManager::Instance().m_fTimeOfDay = c.timeOfDay;
        AI().UpdateDensity();
        EXPECT_EQ(AI().GetLimit(c.kind), c.limit) << c.kind << " at " << c.timeOfDay;
    }
}

// A kind spawns while under its limit and no more once at it; its counter then waits an
// interval.
TEST_F(AIManagerTest, AKindSpawnsUpToItsLimitAndNoMore)
{
    BuildNetwork();
    for (int kind = 1; kind <= AIManager::KIND_COUNT; ++kind) {
        // Also brings back the maximums that OnlyKind set to 0 for the previous kind; without it
        // this kind's own limit would be 0.
        AI().Reset();
        AI().UpdateDensity();
        OnlyKind(kind);
        // The checks below read the first message, which has to be this kind's request.
        g_pMessageManager->DeleteAllMessages();
        for (auto& [k, pPoint] : m_spawnPoints)
            pPoint->m_iOccupancy = 0;
        // The rail vehicles spawn only where their successor comes towards the camera: it does.
        AI().m_LiveCount[size_t(kind - 1)] = AI().GetLimit(kind) - 1;
        // With the live count one below the limit there is room for exactly one. The count and the
        // point's occupancy rise when the request is posted, before any entity exists.
        ASSERT_TRUE(SpawnOne()) << kind;
        EXPECT_EQ(PostedKinds(), std::vector<int>{kind});
        EXPECT_EQ(AI().GetLiveCount(kind), AI().GetLimit(kind)) << kind;
        const PathPoint* pStart = StartPointOf(g_pMessageManager->GetMessage(0));
        ASSERT_NE(pStart, nullptr) << kind;
        EXPECT_EQ(pStart->m_iOccupancy, 1) << kind;
        // The points are freed again so that only the limit can stop the next spawn, not a taken
        // point.
        for (auto& [k, pPoint] : m_spawnPoints)
            pPoint->m_iOccupancy = 0;
        EXPECT_FALSE(SpawnOne()) << kind << " spawned beyond its limit";
    }
}

// The time of day is a fraction of a day: 1/24 is one o'clock and 0.25 is six. Both hours
// themselves still allow a spawn, while 0.001 later than one, about a minute and a half, does not.
TEST_F(AIManagerTest, RailVehiclesRestStrictlyBetweenOneAndSixInTheMorning)
{
    BuildNetwork();
    const struct
    {
        float timeOfDay;
        bool spawns;
    } cases[] = {
        {1.0f / 24.0f, true}, {1.0f / 24.0f + 0.001f, false}, {0.2f, false}, {0.25f, true}, {0.5f, true}};
    for (int kind : {AIController::KIND_STREETCAR, AIController::KIND_CABLE_CAR})
        for (const auto& c : cases) {
            AI().Reset();
            OnlyKind(kind);
            g_pMessageManager->DeleteAllMessages();
            // The request of an earlier case took the point, and nothing processes the messages
            // here to give it back.
            m_spawnPoints[kind]->m_iOccupancy = 0;
            WeatherManager::Instance().m_fTimeOfDay = c.timeOfDay;
            AI().UpdateDensity();
            EXPECT_EQ(SpawnOne(), c.spawns) << kind << " at " << c.timeOfDay;
        }
}

// The bounds belong to the day: 0.21 and 0.8 still give the full density of 1, 0.2 and 0.81 the
// night's 0.5.
TEST_F(AIManagerTest, NightDensityHoldsAbove08AndBelow021)
{
    const struct
    {
        float timeOfDay;
        float density;
    } cases[] = {{0.2f, 0.5f}, {0.21f, 1.0f}, {0.5f, 1.0f}, {0.8f, 1.0f}, {0.81f, 0.5f}, {0.0f, 0.5f}};
    for (const auto& c : cases) {
        WeatherManager::Instance().m_fTimeOfDay = c.timeOfDay;
        AI().UpdateDensity();
        EXPECT_FLOAT_EQ(AI().m_fCurrentDensity, c.density) << c.timeOfDay;
    }
}

// The rotation state is the kind less one: 2 is the car, 3 the bus and 4 the trolley bus.
TEST_F(AIManagerTest, ACarThatCannotSpawnFourTimesHandsOnToTheBusInTheSameCall)
{
    BuildNetwork();
    // The points cars may use are taken: each of the car's four draws fails. The rotation is put back to the
    // car before each call, until the spawn sector is drawn.
    for (int taken : {AIController::KIND_CAR, AIController::KIND_TRUCK})
        m_spawnPoints[taken]->m_iOccupancy = 1;
    const int before = AI().GetLiveCount(AIController::KIND_BUS);
    for (int i = 0; i < 300 && g_pMessageManager->GetMessageCount() == 0; ++i) {
        // A call that draws another sector posts nothing and may move the rotation on, so each try
        // has to start from the car again.
        AI().m_iRotationState = 2;
        AI().SpawnAgents();
    }
    EXPECT_EQ(PostedKinds(), std::vector<int>{AIController::KIND_BUS});
    EXPECT_EQ(AI().GetLiveCount(AIController::KIND_BUS), before + 1);
    // The turn has passed the bus, which spawned, and stands at the trolley bus.
    EXPECT_EQ(AI().m_iRotationState, 4);
    // A counter of 1 means that the bus has just spawned and its interval is running.
    EXPECT_EQ(AI().GetSpawnCounter(AIController::KIND_BUS), 1);
}

// The camera's own sector holds a point of every kind: only walkers come out of it.
TEST_F(AIManagerTest, TheCamerasSectorGivesOnlyPedestriansAndPassengers)
{
    // The layout is that of BuildNetwork, moved into a single sector with the camera inside it.
    // m_spawnPoints is not filled here.
    for (int kind = 1; kind <= AIManager::KIND_COUNT; ++kind) {
        PathPoint* pSpawn = AddPoint(kind * 10, 2000, 1000.0f * float(kind), false);
        PathPoint* pNext = AddPoint(kind * 10 + 1, 4000, 1000.0f * float(kind), false);
        for (PathPoint* pPoint : {pSpawn, pNext})
            MakeUsableBy(*pPoint, kind);
        pSpawn->m_bIsSpawnPoint = 1;
        pSpawn->m_iStraightID = pNext->m_iID;
    }
    BuildGrid(1, 1);
    PlaceAll();
    const float camera[3] = {5000, 5000, 0};
    VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(camera);
    SectorManager::Instance().UpdateActiveSectors(camera);
    // Occupancy and live counts are cleared after each call, so neither a taken point nor a full
    // limit can be the reason that no vehicle appears. The requests pile up and are counted
    // together at the end.
    for (int i = 0; i < 400; ++i) {
        AI().SpawnAgents();
        for (PathPoint* pPoint : PathManager::Instance().m_Points)
            pPoint->m_iOccupancy = 0;
        std::fill(AI().m_LiveCount.begin(), AI().m_LiveCount.end(), 0);
    }
    const std::vector<int> kinds = PostedKinds();
    // Both walker kinds must have come out; otherwise the absence of vehicles would prove nothing.
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), 1), 0);
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), 2), 0);
    EXPECT_EQ(std::count_if(kinds.begin(), kinds.end(), [](int k) { return k > 2; }), 0);
}

TEST_F(AIManagerTest, AMissingSpawnIntervalCountsAsOneWithAWarning)
{
    std::string text = AIConfigText();
    const std::string key = "<CarSpawnInterval value=\"1\" />";
    // The key has to match AIConfigText to the letter: find returns npos if it does not, and erase
    // then throws.
    text.erase(text.find(key), key.size());
    ProvideConfig("AI.xml", text);
    AI().Reset();
    EXPECT_EQ(AI().m_Config.SpawnInterval[AIController::KIND_CAR - 1], 1);
    EXPECT_TRUE(Logged("CarSpawnInterval"));

    // The car spawns again in the same world, frame after frame.
    BuildNetwork();
    AI().UpdateDensity();
    OnlyKind(AIController::KIND_CAR);
    // The first spawn starts the counter, so it takes the second and third to show that the wait
    // also ends. Point and counts are cleared each time so that only the interval could hold the
    // car back.
    for (int n = 1; n <= 3; ++n) {
        m_spawnPoints[AIController::KIND_CAR]->m_iOccupancy = 0;
        AI().m_LiveCount.fill(0);
        ASSERT_TRUE(SpawnOne()) << n;
    }
}

// No network is built, so nothing can spawn and only the waiting moves the counter. Set to 1 as
// after a spawn, it goes 2, 3, 4 over three calls, and the fourth reaches the interval of 5 and
// puts it back to 0, ready to spawn.
TEST_F(AIManagerTest, AnIntervalWaitsThatManyCallsAfterASpawn)
{
    std::string text = AIConfigText();
    const std::string key = "<NPCSpawnInterval value=\"1\" />";
    text.replace(text.find(key), key.size(), "<NPCSpawnInterval value=\"5\" />");
    ProvideConfig("AI.xml", text);
    AI().Reset();
    AI().m_SpawnCounter[0] = 1;
    for (int call = 1; call <= 4; ++call) {
        AI().SpawnAgents();
        EXPECT_EQ(AI().GetSpawnCounter(1), call == 4 ? 0 : call + 1) << call;
    }
}

// The live count and the occupancy are taken when the request is posted. If a failed spawn kept
// them, the limit and the points would fill up with agents that were never made.
TEST_F(AIManagerTest, ASpawnTheEntityLoaderCannotCarryOutGivesItsCountBack)
{
    BuildNetwork();
    OnlyKind(AIController::KIND_CAR);
    ASSERT_TRUE(SpawnOne());
    PathPoint* pPoint = m_spawnPoints[AIController::KIND_CAR];
    EXPECT_EQ(AI().GetLiveCount(AIController::KIND_CAR), 1);
    EXPECT_EQ(pPoint->m_iOccupancy, 1);
    // The car's type has no prefab: the loader makes nothing.
    g_pMessageManager->ProcessMessages(&EntityLoader::HandleMessage, &EntityLoader::Instance());
    EXPECT_EQ(AI().GetLiveCount(AIController::KIND_CAR), 0);
    EXPECT_EQ(pPoint->m_iOccupancy, 0);
}

// Every case stands 19,800 from the camera (14,000 along both axes), so distance alone would
// remove them all. Only the state decides: from the walk to the front door until the way out, the
// passenger is kept.
TEST_F(AIManagerTest, BoardingAndAboardPassengersAreNeverDespawned)
{
    BuildNetwork();
    // Far beyond the despawn distance, in an active sector.
    const float far[3] = {29000, 29000, 0};
    const struct
    {
        int state;
        bool removed;
    } cases[] = {{PassengerAIController::WAITING_OUTSIDE, true},
                 {PassengerAIController::MOVING_OUTSIDE, true},
                 {PassengerAIController::MOVE_TO_FRONT_DOOR, false},
                 {PassengerAIController::PAYING, false},
                 {PassengerAIController::SITTING, false},
                 {PassengerAIController::MOVE_OUT, false}};
    for (const auto& c : cases) {
        PassengerAIController controller;
        controller.m_iKind = AIController::KIND_PASSENGER;
        controller.m_iState = c.state;
        auto* pEntity = VisEntityManager::Instance().CreateEntity(VisBaseEntity_cl::s_Type.m_szName, far);
        // A plain entity is enough for the character, as only its position and its life matter
        // here.
        controller.m_pEntity = controller.m_pCharacter = pEntity;
        controller.m_iSector = FAR_SECTOR;
        RegisterAgent(*pEntity, controller);
        AI().DespawnAgents();
        EXPECT_EQ(IsListed(&controller), !c.removed) << c.state;
        EXPECT_EQ(IsAlive(pEntity), !c.removed) << c.state;
        // The controller is local to the loop, so the manager must forget it before the case ends.
        // A passenger that was kept leaves its entity behind, which is removed by hand; one that
        // was despawned has none left to remove.
        AI().Clear();
        if (IsAlive(pEntity))
            VisEntityManager::Instance().RemoveEntity(pEntity);
    }
}

// Agents left behind the camera go; those near it or not yet placed stay.
TEST_F(AIManagerTest, AgentsFarFromTheCameraOrInInactiveSectorsAreDespawned)
{
    BuildNetwork();
    const struct
    {
        float x, y, z;
        int sector;
        bool removed;
    } cases[] = {{16000, 15000, 0, 5, false},
                 {16000, 15000, -10001, 5, true},
                 {29000, 29000, 0, FAR_SECTOR, true},
                 {25000, 26000, 0, FAR_SECTOR, false}, // 14,866 away
                 {25000, 27000, 0, FAR_SECTOR, true},  // 15,620 away
                 {16000, 15000, 0, INACTIVE_SECTOR, true},
                 {29000, 29000, 0, -1, false}, // never in a sector yet
                 {0, 0, 0, 0, false}};         // not placed yet
    for (const auto& c : cases) {
        const float at[3] = {c.x, c.y, c.z};
        AIController controller(AIController::TAG_CHARACTER);
        controller.m_iKind = AIController::KIND_PEDESTRIAN;
        auto* pEntity = VisEntityManager::Instance().CreateEntity(VisBaseEntity_cl::s_Type.m_szName, at);
        controller.m_pEntity = pEntity;
        controller.m_iSector = c.sector;
        RegisterAgent(*pEntity, controller);
        AI().DespawnAgents();
        EXPECT_EQ(IsListed(&controller), !c.removed) << c.x << " " << c.y << " " << c.z;
        AI().Clear();
        if (IsAlive(pEntity))
            VisEntityManager::Instance().RemoveEntity(pEntity);
    }
}

// A cable car on its turntable refuses to be removed, so the scan has to step past it. Trying the
// same place again would never end, and stopping there would leave the walker behind it.
TEST_F(AIManagerTest, ADespawnScanEndsPastACableCarOnItsTurntable)
{
    BuildNetwork();
    const float far[3] = {29000, 29000, 0};
    auto& cableCar = SpawnCar(29000, 29000, nullptr, AIController::KIND_CABLE_CAR);
    cableCar.Controller().m_iSector = FAR_SECTOR;
    cableCar.m_data.category = "CABLE_CAR";
    // Only that the pointer is set matters here, so the car serves as its own turntable.
    cableCar.m_pTurntable = &cableCar;
    auto* pWalker = VisEntityManager::Instance().CreateEntity(VisBaseEntity_cl::s_Type.m_szName, far);
    AIController walker(AIController::TAG_CHARACTER);
    walker.m_iKind = AIController::KIND_PEDESTRIAN;
    walker.m_pEntity = pWalker;
    walker.m_iSector = FAR_SECTOR;
    RegisterAgent(*pWalker, walker);
    AI().DespawnAgents();
    EXPECT_TRUE(IsListed(&cableCar.Controller()));
    EXPECT_FALSE(IsListed(&walker));
    // Asking for the removal directly is refused in the same way as in the scan.
    AI().RemoveAgent(&cableCar.Controller());
    EXPECT_TRUE(IsListed(&cableCar.Controller()));
    // Releases the car before TearDown clears everything.
    cableCar.m_pTurntable = nullptr;
}

// Each group's removal takes all of its agents, several in a row among the others, and no other.
TEST_F(AIManagerTest, EachGroupsRemovalTakesEveryOneOfItsAgentsInARow)
{
    BuildNetwork();
    enum Group
    {
        ROAD,
        STREETCARS,
        CABLE_CARS
    };
    const struct
    {
        const char* what;
        void (AIManager::*remove)();
        Group removed;
    } cases[] = {{"road vehicles", &AIManager::RemoveRoadVehicles, ROAD},
                 {"streetcars", &AIManager::RemoveStreetCars, STREETCARS},
                 {"cable cars", &AIManager::RemoveCableCars, CABLE_CARS}};
    for (const auto& c : cases) {
        std::vector<std::pair<AITestCar*, Group>> vehicles;
        for (int i = 0; i < 9; ++i) {
            // Vehicles 0 to 2 are road vehicles, 3 to 5 streetcars and 6 to 8 cable cars, 600
            // apart.
            const Group group = Group(i / 3);
            static constexpr const char* CATEGORIES[] = {"CAR", "STREETCAR", "CABLE_CAR"};
            AITestCar& car = SpawnCar(6000.0f + 600.0f * float(i), 5000, nullptr);
            car.m_data.category = CATEGORIES[group];
            // Rail vehicles carry the rail tag besides their category; the road vehicles go
            // without it.
            if (group != ROAD)
                car.Controller().m_iSecondTag = AIController::TAG_RAIL;
            vehicles.emplace_back(&car, group);
        }
        AnimatedCharacter_cl& walker = SpawnWalker(7000, 7000);
        (AI().*c.remove)();
        // A removed car's pointer is dead by now, so it is handed to IsAlive and nothing is read
        // through it.
        for (const auto& [pCar, group] : vehicles)
            EXPECT_EQ(IsAlive(pCar), group != c.removed) << c.what;
        EXPECT_TRUE(IsAlive(&walker)) << c.what;
        // Three of the nine are gone, and the walker does not count as a vehicle.
        EXPECT_EQ(AI().GetVehicleAgents().size(), 6u) << c.what;
        AI().Clear();
        VisEntityManager::Instance().RemoveAll();
    }
}

// The lists are emptied after Reset, which would read the names again. Limits and points still
// allow a spawn, so the missing names are the only reason for none.
TEST_F(AIManagerTest, WalkersWithoutModelNamesNeverSpawn)
{
    BuildNetwork();
    for (int kind : {AIController::KIND_PEDESTRIAN, AIController::KIND_PASSENGER}) {
        AI().Reset();
        AI().UpdateDensity();
        OnlyKind(kind);
        (kind == AIController::KIND_PEDESTRIAN ? AI().m_Config.pedestrians : AI().m_Config.passengers)
            .clear();
        EXPECT_FALSE(SpawnOne()) << kind;
    }
}

// Exactly at the distance is not beyond it: 8000 stays and 8001 goes. Height is ignored, as 50000
// up at 100 along the ground is still near. An agent whose tag is neither character nor vehicle
// counts as beyond even at 1.
TEST_F(AIManagerTest, TheLifeDistanceIsTheClasssInTheGroundPlane)
{
    const struct
    {
        uint32_t tag;
        float dx, dz;
        bool beyond;
    } cases[] = {
        {AIController::TAG_CHARACTER, 8000, 0, false},    {AIController::TAG_CHARACTER, 8001, 0, true},
        {AIController::TAG_CHARACTER, 100, 50000, false}, {AIController::TAG_VEHICLE, 12000, 0, false},
        {AIController::TAG_VEHICLE, 12001, 0, true},      {VFourCC("ELSE"), 1, 0, true}};
    for (const auto& c : cases) {
        const float at[3] = {CAMERA[0] + c.dx, CAMERA[1], CAMERA[2] + c.dz};
        VisBaseEntity_cl entity;
        entity.SetPosition(at);
        AIController controller(c.tag);
        controller.m_pEntity = &entity;
        EXPECT_EQ(AI().IsBeyondLifeDistance(&controller), c.beyond) << c.dx;
    }
}

TEST_F(AIManagerTest, DebugReachesEveryAgentAndTheStatisticsAreRecorded)
{
    MarkedAgents agents(3);
    AI().ToggleDebug();
    for (const AIController& agent : agents.agents)
        EXPECT_TRUE(agent.m_bDebugDraw);
    AI().m_LiveCount[AIController::KIND_BUS - 1] = 2;
    AI().DrawDebug();
    const auto& lines = AI().GetStatistics();
    // The lines are found by their position, so a statistic added in between shifts those after it
    // and these indices with them.
    EXPECT_STREQ(lines[0].szLabel, "AI-Agents");
    EXPECT_EQ(lines[0].fValue, 3.0f);
    EXPECT_STREQ(lines[7].szLabel, "Bus Count");
    EXPECT_EQ(lines[7].fValue, 2.0f);
    EXPECT_STREQ(lines[12].szLabel, "Passenger Spawn Counter");
    EXPECT_STREQ(lines[19].szLabel, "Current Traffic Density");
    AI().ToggleDebug();
    EXPECT_FALSE(agents.agents[0].m_bDebugDraw);
}

// Bad files: a warning or the system message, and the defaults (no agent spawns without counts).
TEST_F(AIManagerTest, AnUnreadableConfigLeavesTheDefaults)
{
    const struct
    {
        const char* name;
        const char* text; // null: no file
    } cases[] = {{"missing", nullptr},
                 {"empty", ""},
                 {"truncated", "<ai><UpdateFrequency value=\"20\" /><MaxCarCount val"},
                 {"not XML", "UpdateFrequency = 20"},
                 {"bad values", "<ai><UpdateFrequency value=\"fast\" /><MaxAICount value=\"-5\" />"
                                "<MaxCarCount value=\"900\" /><MinFramesForSpawning value=\"99\" /></ai>"}};
    for (const auto& c : cases) {
        if (c.text)
            ProvideConfig("Bad.xml", c.text);
        // Cleared for each case, so that a message from an earlier one cannot pass for this one's.
        m_log.Clear();
        AIConfig config;
        config.Load(c.text ? "Config\\Bad.xml" : "Config\\NoSuchAI.xml");
        EXPECT_EQ(config.UpdateFrequency, 10) << c.name;
        EXPECT_FALSE(m_log.All().empty()) << c.name;
        if (std::string(c.name) == "bad values") {
            EXPECT_EQ(config.MaxAICount, 0);
            EXPECT_EQ(config.MaxCount[AIController::KIND_CAR - 1], 0);
            EXPECT_EQ(config.MinFramesForSpawning, 35);
            continue;
        }
        EXPECT_EQ(config.MaxAICount, 100) << c.name;
        EXPECT_EQ(config.MinFramesForSpawning, 30) << c.name;
        for (int max : config.MaxCount)
            EXPECT_EQ(max, 0) << c.name;
        EXPECT_TRUE(config.pedestrians.empty()) << c.name;
    }
}

// Values out of range go to the nearest bound: frequency 90 to 30, 0 frames to 1, an interval of
// -3 to 1. The 80 pedestrians are cut to the total of 50, and the empty name is left out of the
// list.
TEST_F(AIManagerTest, PresentKeysAreClampedAndTheListsRead)
{
    ProvideConfig("AI.xml", "<ai><UpdateFrequency value=\"90\" /><MaxAICount value=\"50\" />"
                            "<MaxNPCCount value=\"80\" /><MinFramesForSpawning value=\"0\" />"
                            "<BusSpawnInterval value=\"-3\" /><TrafficDensityNight value=\"0.3\" />"
                            "<VehicleBrakingDistance value=\"750\" />"
                            "<pedestrians><name value=\"AnnaL\" /><name value=\"\" /><name value=\"Max\" />"
                            "</pedestrians><zones count=\"1\"><zone name=\"AI_Traffic\" /></zones></ai>");
    AI().Reset();
    const AIConfig& config = AI().m_Config;
    EXPECT_EQ(config.UpdateFrequency, 30);
    EXPECT_EQ(config.MaxCount[0], 50);
    EXPECT_EQ(config.MinFramesForSpawning, 1);
    EXPECT_EQ(config.SpawnInterval[AIController::KIND_BUS - 1], 1);
    EXPECT_FLOAT_EQ(config.TrafficDensityNight, 0.3f);
    EXPECT_EQ(config.pedestrians, (std::vector<std::string>{"AnnaL", "Max"}));
    EXPECT_EQ(config.zones, std::vector<std::string>{"AI_Traffic"});
    // The braking distance is kept by the vehicle controllers, not read from the config here, so
    // this shows that Reset passes it on.
    EXPECT_FLOAT_EQ(VehicleAIController::GetBrakingDistance(), 750.0f)
        << "the vehicles brake where the file says";
}

} // namespace
