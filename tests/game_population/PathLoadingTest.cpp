// When the path manager reads the network: once for each world load, as World.xml asks, and
// again after the world was unloaded.
#include "PathTestSupport.h"
#include "engine/core/VisEngineEvents.h"
#include "game/core/app/GameManager.h"

namespace {

// Hands the path manager engine callbacks one by one and observes when it reads the network,
// either by the warning a missing file gives or by the points a provided file leaves. The fixture
// initialises the manager once the temporary folders exist and takes both down in reverse order.
// Tests set the load-requested flag, raise scene-load, frame or unload events, then check the
// loaded state, the point list or the log. Flag, manager and list are shared singletons, so
// TearDown resets them for the next test.
constexpr const char* kWithPaths = "<world><string UsePathSystem=\"true\" /></world>";

class PathLoadingTest : public PathTest
{
protected:
    void SetUp() override
    {
        PathTest::SetUp();
        PathManager::Instance().Init();
    }
    void TearDown() override
    {
        PathManager::Instance().DeInit();
        GameManager::Instance().m_iFlags &= ~GameManager::FLAG_LOAD_REQUESTED;
        PathTest::TearDown();
    }
    // The event goes straight to the manager's handler, so no other listener runs; the world
    // values it depends on are therefore filled in here first.
    static void Raise(VCallback& event)
    {
        // The game manager, ahead of the paths at a scene load, reads the world's values for them.
        if (&event == &VisEngineEvents::OnAfterSceneLoaded)
            GameManager::Instance().m_World = ReadWorldConfig();
        IVisCallbackDataObject_cl data(&event);
        PathManager::Instance().OnHandleCallback(&data);
    }
    static void SetLoadRequested(bool bOn)
    {
        // A reference, so the assignment below writes back to the game manager; its other flag
        // bits stay as they were.
        int& flags = GameManager::Instance().m_iFlags;
        flags = bOn ? flags | GameManager::FLAG_LOAD_REQUESTED : flags & ~GameManager::FLAG_LOAD_REQUESTED;
    }
    int OpenFailures() const
    {
        return m_log.CountStartingWith(VMessageLevel::Warning, "Couldn't open file!");
    }
    std::string OnePointNetwork() const
    {
        // The point's own Exchange writes its record after the two leading integers, so the bytes
        // keep in step with its fields.
        PathPoint point;
        point.m_iID = 3;
        VArchive ar;
        ar.OpenForSaving(nullptr);
        ar << int32_t(1) << int32_t(1);
        point.Exchange(ar);
        return ar.GetBytes();
    }
};

TEST_F(PathLoadingTest, AWorldLoadReadsTheNetworkOnceAtItsSceneLoad)
{
    ProvideConfig("World.xml", kWithPaths); // and no network file: each read is one warning
    SetLoadRequested(true);
    // With the load requested, frames before the scene load must neither read the file nor mark
    // the network loaded.
    for (int frame = 0; frame < 3; ++frame)
        Raise(VisEngineEvents::OnUpdateSceneFinished);
    EXPECT_EQ(OpenFailures(), 0);
    EXPECT_FALSE(PathManager::Instance().IsLoaded());
    Raise(VisEngineEvents::OnAfterSceneLoaded);
    EXPECT_EQ(OpenFailures(), 1);
    EXPECT_TRUE(PathManager::Instance().IsLoaded());
    Raise(VisEngineEvents::OnUpdateSceneFinished);
    SetLoadRequested(false);
    Raise(VisEngineEvents::OnUpdateSceneFinished);
    EXPECT_EQ(OpenFailures(), 1);
}

TEST_F(PathLoadingTest, AWorldThatDoesNotUseThePathSystemIsStillMarkedLoaded)
{
    const struct
    {
        const char* szName;
        const char* szWorld; // null: no World.xml
    } cases[] = {{"switched off", "<world><string UsePathSystem=\"false\" /></world>"},
                 {"not said", "<world><string TimeScale=\"10\" /></world>"},
                 {"unreadable value", "<world><string UsePathSystem=\"maybe\" /></world>"},
                 {"truncated", "<world><string UsePathSystem=\"tr"},
                 {"missing", nullptr}};
    // A readable network is there for each case, so an empty list means that it was not read, not
    // that it was missing.
    ProvideNetwork(OnePointNetwork());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        std::filesystem::remove(m_dir / "world/Config/World.xml");
        if (c.szWorld)
            ProvideConfig("World.xml", c.szWorld);
        // Unloading resets the loaded state; otherwise the previous case's mark would satisfy the
        // check below.
        Raise(VisEngineEvents::OnWorldDeInit);
        SetLoadRequested(true);
        Raise(VisEngineEvents::OnAfterSceneLoaded);
        EXPECT_TRUE(PathManager::Instance().IsLoaded());
        EXPECT_TRUE(PathManager::Instance().m_Points.empty());
    }
}

TEST_F(PathLoadingTest, WithoutAWorldLoadAFrameMarksTheNetworkLoadedWithoutReadingIt)
{
    // Settings and file would both allow a read; only the load request is lacking.
    ProvideConfig("World.xml", kWithPaths);
    ProvideNetwork(OnePointNetwork());
    Raise(VisEngineEvents::OnUpdateSceneFinished);
    EXPECT_TRUE(PathManager::Instance().IsLoaded());
    EXPECT_TRUE(PathManager::Instance().m_Points.empty());
}

TEST_F(PathLoadingTest, UnloadingTheWorldAndLoadingItAgainReadsTheNetworkAgain)
{
    ProvideConfig("World.xml", kWithPaths);
    ProvideNetwork(OnePointNetwork());
    BuildGrid(1, 1);
    SetLoadRequested(true);
    Raise(VisEngineEvents::OnAfterSceneLoaded);
    ASSERT_EQ(PathManager::Instance().m_Points.size(), 1u);

    Raise(VisEngineEvents::OnWorldDeInit);
    EXPECT_FALSE(PathManager::Instance().IsLoaded());
    EXPECT_EQ(PathManager::Instance().m_Points.size(), 1u); // the application clears them
    // With the old point gone, the count of 1 after the second load can only come from a new read.
    PathManager::ClearPoints(PathManager::Instance().m_Points);
    Raise(VisEngineEvents::OnAfterSceneLoaded);
    EXPECT_EQ(PathManager::Instance().m_Points.size(), 1u);
    EXPECT_EQ(SectorManager::Instance().m_iPlacedPoints, 1);
}

} // namespace
