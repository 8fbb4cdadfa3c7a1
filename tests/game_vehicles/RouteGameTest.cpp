// The route networks in the running game: drawn with the scene while asked for, and gone when the
// game ends.
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEngineEvents.h"
#include "game/vehicles/route/RouteSystem.h"
#include "support/GameFixture.h"

namespace {

// The debug lines of the frame, read before the frame's end clears them.
class DebugLinesOfTheFrame : public IVisCallbackHandler_cl
{
public:
    DebugLinesOfTheFrame() { VisEngineEvents::OnFrameRendered.RegisterCallback(this); }
    ~DebugLinesOfTheFrame() override { VisEngineEvents::OnFrameRendered.DeregisterCallback(this); }
    void OnHandleCallback(IVisCallbackDataObject_cl*) override
    {
        // Each frame replaces the copy of the one before, so after a Run m_lines holds that frame
        // alone.
        m_lines = VisDebugDraw::Instance().GetLines();
    }
    std::vector<VisDebugDraw::Line> m_lines;
};

class RouteGameTest : public GameFixture
{
protected:
    void StartGame()
    {
        ProvideWorldScene();
        // The flag goes up before the first Run, and the game is expected to be running after the
        // second. A failed ASSERT leaves this helper, not the test that called it.
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(GameModule::Run());
        ASSERT_TRUE(GameManager::Instance().m_bGameRunning);
    }
    static constexpr const char* STREETCAR = "Routes\\StreetCar\\StreetCar.xml";
};

TEST_F(RouteGameTest, TheSceneIsDrawnWithTheLinesOfTheNetworksThatAskForThem)
{
    StartGame();
    RouteSystem* pSystem = RouteSystem::GetOrLoad(STREETCAR);
    DebugLinesOfTheFrame drawing;
    g_pGameApp->Run();
    EXPECT_TRUE(drawing.m_lines.empty());

    pSystem->debugDraw = true;
    g_pGameApp->Run();
    size_t segments = 0;
    // A track of n points has n - 1 segments, each drawn as two lines, one along the track and one
    // tick: 5 points give 4 segments and 8 lines. The sum relies on every track having points.
    for (const auto& pTrack : pSystem->tracks)
        segments += pTrack->GetPointCount() - 1;
    EXPECT_EQ(drawing.m_lines.size(), 2 * segments);
}

TEST_F(RouteGameTest, EndingTheGameDeletesEveryNetwork)
{
    StartGame();
    // The pass is a member of the network and goes with it, so this address is only looked up
    // among the listeners afterwards, not followed.
    const RouteSwitchPass* pPass = &RouteSystem::GetOrLoad(STREETCAR)->switchPass;
    RouteSystem::GetOrLoad("Routes\\CableCar\\CableCar.xml");
    ASSERT_EQ(RouteSystem::GetLoaded().size(), 2u);
    GameManager::Instance().EndGame();
    EXPECT_TRUE(RouteSystem::GetLoaded().empty());
    EXPECT_FALSE(VisEngineEvents::IsRegisteredAnywhere(pPass));
    for (const VMessage& m : m_log.All())
        EXPECT_EQ(m.text.find("Route"), std::string::npos) << m.text;
}

} // namespace
