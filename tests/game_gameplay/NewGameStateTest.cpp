// A new game played through the game module: the main menu builds a fresh state from the
// catalogue, the scene load gives it the start values of the world it is played in and puts the
// camera at the player's home, and the game's start spawns the player and his pickup there.
#include "engine/base/VFourCC.h"
#include "engine/base/VInputCodes.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VKeyboard.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/LocationComponent.h"
#include "game/gameplay/SpawnPointComponent.h"
#include "support/GameFixture.h"

#include <array>

namespace {

// Builds the XML of one scene entity. The position is written as "x,y,z", and each entity is
// turned by 90 degrees so that a test can tell a direction taken from it from the default one. The
// text is inserted unescaped, so keys must not contain quotes or markup characters.
std::string Shape(const char* szKey, const char* szPosition, const std::string& components = {})
{
    return std::string("<shape class=\"VisBaseEntity_cl\"><property name=\"ObjectKey\" value=\"") + szKey +
           "\" /><property name=\"Position\" value=\"" + szPosition +
           "\" /><property name=\"Orientation\" value=\"90,0,0\" />" + components + "</shape>";
}

// The component text that Shape nests in an entity. The tests pair type 0 with the name
// housePlayer for the home and type 1 with housePickup for the pickup's place.
std::string SpawnPoint(int iType, const char* szName)
{
    return "<component class=\"SpawnPointComponent\"><property name=\"m_eSpawnType\" value=\"" +
           std::to_string(iType) + "\" /><property name=\"m_szName\" value=\"" + szName + "\" /></component>";
}

std::string Location(int iID)
{
    return "<component class=\"LocationComponent\"><property name=\"m_iID\" value=\"" + std::to_string(iID) +
           "\" /></component>";
}

// Starts a whole game through the menu and watches the scene load through a callback, since the
// camera has moved on by the time the test can look at it.
class NewGameStateTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // StartNewGame begins at the logos, so their masks must exist before it runs.
        g_pGameApp->CreateLogoMasks();
    }
    void TearDown() override
    {
        // The event outlives the fixture, while the handler is a member of it. Left registered, it
        // would be called after its destruction by the next scene load.
        VisEngineEvents::OnAfterSceneLoaded.DeregisterCallback(&m_sceneLoaded);
        GameFixture::TearDown();
    }

    // Escape past the logos, Return in the main menu, until the game has started.
    void StartNewGame()
    {
        // Registered before the menu is played, because the scene loads during that call.
        VisEngineEvents::OnAfterSceneLoaded.RegisterCallback(&m_sceneLoaded);
        StartNewGameFromMenu();
    }
    static GameState& State() { return *GameStateManager::Instance().m_pGameState; }

    // Where the main camera stood when the scene had loaded (the game's start then moves it).
    struct SceneLoadedCamera : IVisCallbackHandler_cl
    {
        // Copies the values out, because the context's camera goes on changing. Column 0 of the
        // rotation is the forward direction.
        void OnHandleCallback(IVisCallbackDataObject_cl*) override
        {
            const VisRenderContext_cl& context = VisRenderContext_cl::GetMainRenderContext();
            const float* p = context.GetCameraPosition();
            position = {p[0], p[1], p[2]};
            context.GetCameraRotation().GetColumn(0, forward.data());
            ++calls;
        }
        std::array<float, 3> position{}, forward{};
        int calls = 0;
    } m_sceneLoaded;
};

TEST_F(NewGameStateTest, TheHomeGivesTheStartThePickupAndEveryLocation)
{
    // The scene holds both a playerStart and a home, at places far apart, so the checks below show
    // that the home wins.
    ProvideWorldScene("<scene>" + Shape("playerStart", "-500,-500,0") +
                      Shape("home", "3000,4000,20", SpawnPoint(0, "housePlayer")) +
                      Shape("yard", "3300,4000,0", SpawnPoint(1, "housePickup")) +
                      Shape("pier", "100,0,0", Location(11)) + Shape("tower", "200,0,0", Location(12)) +
                      "</scene>\n");
    // A fatal failure inside the helper only leaves the helper; this wrapper ends the test as
    // well, before State() is used on a game that never started.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());

    EXPECT_FALSE(State().m_bLoaded);
    TiXmlDocument values;
    StringTable::Load("Strings\\GameValues.xml", values);
    // A missing key reads as 0, which would equal a state left at 0. Requiring a positive value
    // first gives the comparison below its meaning; the credits are checked the same way.
    EXPECT_GT(StringTable::GetFloat(values, "GameStartTime"), 0.0f);
    EXPECT_EQ(State().m_fTimeOfDay, StringTable::GetFloat(values, "GameStartTime"));
    EXPECT_EQ(WeatherManager::Instance().m_fTimeOfDay, State().m_fTimeOfDay) << "the clock starts from it";
    EXPECT_GT(StringTable::GetFloat(values, "PlayerStartCredits"), 0.0f);
    EXPECT_EQ(State().m_fCredits, StringTable::GetFloat(values, "PlayerStartCredits"));
    ASSERT_NE(State().FindVariable("V_DirtStatus"), nullptr) << "the catalogue's variables";
    // The manager keeps its own pointer to the variable, and it must be the very object inside the
    // new state, not one of the same name from elsewhere.
    EXPECT_EQ(GameStateManager::Instance().m_pDirtVariables[GameStateManager::DIRT_STATUS],
              State().FindVariable("V_DirtStatus"));

    EXPECT_EQ(m_sceneLoaded.calls, 1);
    EXPECT_EQ(m_sceneLoaded.position, (std::array<float, 3>{3000, 4000, 20}));
    // The home is turned by 90 degrees, so forward goes from (1, 0) to (cos 90, sin 90) = (0, 1).
    // The tolerance covers rounding in the rotation.
    EXPECT_NEAR(m_sceneLoaded.forward[0], 0.0f, 1e-4f);
    EXPECT_NEAR(m_sceneLoaded.forward[1], 1.0f, 1e-4f);

    ASSERT_EQ(State().m_VehicleStates.size(), 1u);
    EXPECT_EQ(State().m_VehicleStates[0].vehicleName, "Pickup");
    EXPECT_EQ(State().m_VehicleStates[0].position[0], 3300.0f);
    // Listed in the order of the scene, and not yet discovered.
    ASSERT_EQ(State().m_LocationStates.size(), 2u);
    EXPECT_EQ(State().m_LocationStates[0].m_iLocationID, 11u);
    EXPECT_EQ(State().m_LocationStates[1].m_iLocationID, 12u);
    EXPECT_FALSE(State().m_LocationStates[1].m_bDiscovered);

    // Fatal, because the lines below fetch messages 0 and 1. The casts rest on the order of
    // sending: the player first, then the pickup.
    ASSERT_EQ(g_pMessageManager->GetMessageCount(), 2);
    const auto* pPlayer = static_cast<CreateCharacterMessage*>(g_pMessageManager->GetMessage(0));
    EXPECT_EQ(pPlayer->type, VFourCC("PLAY"));
    EXPECT_EQ(pPlayer->position[0], 3000.0f);
    const auto* pPickup = static_cast<CreateVehicleMessage*>(g_pMessageManager->GetMessage(1));
    EXPECT_EQ(pPickup->name, "Pickup");
    EXPECT_EQ(pPickup->position[0], 3300.0f);
}

TEST_F(NewGameStateTest, AHomeWithoutAPickupStillListsTheLocations)
{
    ProvideWorldScene("<scene>" + Shape("home", "3000,4000,20", SpawnPoint(0, "housePlayer")) +
                      Shape("pier", "100,0,0", Location(11)) + "</scene>\n");
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    // Without a place for the pickup no vehicle is recorded, but the home alone is enough for the
    // locations to be listed.
    EXPECT_TRUE(State().m_VehicleStates.empty());
    EXPECT_EQ(State().m_LocationStates.size(), 1u);
    EXPECT_EQ(g_pMessageManager->GetMessageCount(), 1) << "the player alone";
}

TEST_F(NewGameStateTest, WithoutAHomeTheGameStartsAtPlayerStartAndOwnsNothing)
{
    // The pier and the pickup's place are in the scene on purpose: without a home neither may
    // reach the state. The x and y of playerStart differ, so swapped coordinates would show.
    ProvideWorldScene("<scene>" + Shape("playerStart", "-500,-600,0") +
                      Shape("pier", "100,0,0", Location(11)) +
                      Shape("yard", "3300,4000,0", SpawnPoint(1, "housePickup")) + "</scene>\n");
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    EXPECT_EQ(m_sceneLoaded.position, (std::array<float, 3>{-500, -600, 0}));
    EXPECT_EQ(State().m_vStartPosition[1], -600.0f);
    EXPECT_TRUE(State().m_VehicleStates.empty());
    EXPECT_TRUE(State().m_LocationStates.empty());
}

TEST_F(NewGameStateTest, WithNeitherTheStartStaysAtTheOrigin)
{
    ProvideWorldScene();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    // Both vectors have four components, and the last is 1 even when nothing in the scene sets
    // them.
    EXPECT_EQ(std::vector<float>(State().m_vStartPosition, State().m_vStartPosition + 4),
              (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(std::vector<float>(State().m_vStartDirection, State().m_vStartDirection + 4),
              (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(NewGameStateTest, TheGamesEndDeletesTheStateAndLetsGoOfItsVariables)
{
    ProvideWorldScene();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    GameStateManager& states = GameStateManager::Instance();
    // Shows that the pointer was set, so that finding null after the unload proves it was cleared.
    ASSERT_NE(states.m_pDirtVariables[GameStateManager::DIRT_STATUS], nullptr);
    g_pGameApp->UnloadWorld();
    EXPECT_EQ(states.m_pGameState, nullptr);
    for (const Variable* pVariable : states.m_pDirtVariables)
        EXPECT_EQ(pVariable, nullptr) << "a dirt variable of the deleted state";
    // Must cope with the null pointers. There is nothing to compare afterwards; the test passes if
    // the call returns.
    states.UpdateDirtStatus(); // would write into the deleted state
}

// The parameter is the whole content of GameValues.xml.
class BrokenGameValues : public NewGameStateTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(BrokenGameValues, AreReportedAndTheGameStartsAtMidnightWithoutCredits)
{
    ProvideWorldScene();
    // Written before the game starts, since the start values are read during the start. With no
    // readable value both fall back to 0, which as a time of day is midnight.
    ProvideFile("Strings/GameValues.xml", GetParam());
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    EXPECT_EQ(State().m_fTimeOfDay, 0.0f);
    EXPECT_EQ(State().m_fCredits, 0.0f);
    // At least one report is asked for, not an exact number, so the test does not depend on how
    // often the game reads the file.
    EXPECT_GE(
        m_log.CountStartingWith(VMessageLevel::System, "StringTable - cannot open: Strings\\GameValues.xml"),
        1);
}

// Three ways to be unreadable: cut off inside an attribute, closed by the wrong tag, and empty.
INSTANTIATE_TEST_SUITE_P(Files, BrokenGameValues,
                         ::testing::Values("<values><string GameStartTime=\"0.5", "<values><string></values>",
                                           ""));

} // namespace
