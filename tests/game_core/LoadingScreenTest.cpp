/*
 * Drives a world load through the game module and checks the loading screen: a picture with a
 * progress bar and track, a hold, a fade and a log line with the load time. Some tests set
 * FLAG_LOAD_REQUESTED and run real frames; others call OnLoadWorldStatus themselves to control the
 * order of the begin and end calls. The flag comes first in both cases, since a load without it
 * shows nothing. State lives in singletons and the global game app, so the order of calls within a
 * test matters.
 */
#include "engine/base/VHighResCounter.h"
#include "engine/core/VVideo.h"
#include "engine/core/VisScreenMask_cl.h"
#include "engine/core/VisWorld.h"
#include "support/GameFixture.h"
#include "support/HeadlessDrawing.h"

namespace {

class LoadingScreenTest : public GameFixture
{
protected:
    // The scene must be provided before the flag is set, because the very next Run carries out the
    // load. A failed ASSERT here leaves only this helper, so callers check the picture themselves.
    void RequestWorldLoad()
    {
        ProvideWorldScene();
        GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
        ASSERT_TRUE(GameModule::Run());
    }
    void RunFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            GameModule::Run();
    }
    GameApp& app() { return *g_pGameApp; }
};

TEST_F(LoadingScreenTest, ARequestedLoadShowsThePictureAndTheBar)
{
    RequestWorldLoad();
    ASSERT_TRUE(app().m_spLoadingPicture);
    EXPECT_EQ(app().m_spLoadingPicture->GetOrder(), 3);
    ASSERT_NE(app().GetProgressBar(), nullptr);
    ASSERT_NE(app().GetProgressTrack(), nullptr);
    EXPECT_EQ(app().GetProgressBar()->GetOrder(), 1);
    EXPECT_EQ(app().GetProgressTrack()->GetOrder(), 2);
    // The engine's own progress moves the bar to 30 % at most.
    const int w = VVideo::GetConfig().m_iXRes;
    // With w = 1280 the track is int(533.3) = 533 wide, so m = 373. The full bar is then 1280 -
    // 746 - 4 = 530, and 30 % of it is 159.
    const int m = (w - int(w * 0.41666666f)) / 2;
    EXPECT_LE(app().GetProgressBar()->GetWidth(), (w - 2 * m - 4) * 0.30f + 0.01f);
    EXPECT_GE(m_log.CountStartingWith(VMessageLevel::System, "Time for loading the map :"), 1);
}

TEST_F(LoadingScreenTest, ThePictureHoldsThenFadesAndNoHintFollows)
{
    RequestWorldLoad();
    ASSERT_TRUE(GameModule::Run()); // the game starts
    // At 60 frames a second these 170 frames are about 2.8 s, still within the hold. The next 20
    // reach about 3.2 s, inside the fade, and 60 more outlast it.
    RunFrames(170);
    EXPECT_NE(app().GetProgressBar(), nullptr);
    EXPECT_EQ(app().m_spLoadingPicture->GetColor().a, 255);
    RunFrames(20);
    EXPECT_EQ(app().GetProgressBar(), nullptr); // gone with the first step of the fade
    ASSERT_TRUE(app().m_spLoadingPicture);
    EXPECT_LT(app().m_spLoadingPicture->GetColor().a, 255);
    RunFrames(60);
    EXPECT_FALSE(app().m_spLoadingPicture);
    RunFrames(1);
    const std::string hint = GameString("SaveInfo");
    // An empty hint would make the check below meaningless.
    ASSERT_FALSE(hint.empty());
    EXPECT_FALSE(DrewText(hint)) << "\"" << hint << "\" is on the screen";
}

TEST_F(LoadingScreenTest, StartUpAndShutdownLoadsShowNothing)
{
    VisWorld::LoadWorld(nullptr);
    EXPECT_FALSE(app().m_spLoadingPicture);
    EXPECT_EQ(app().GetProgressBar(), nullptr);
}

TEST_F(LoadingScreenTest, NestedBeginsShowOnePictureAndOnlyTheLastEndReports)
{
    GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    app().OnLoadWorldStatus(1, 0.0f, "");
    VisScreenMask_cl* picture = app().m_spLoadingPicture.GetPtr();
    ASSERT_NE(picture, nullptr);
    app().OnLoadWorldStatus(256, 0.0f, "");
    // The same pointer shows that the second begin kept the picture instead of building another.
    EXPECT_EQ(app().m_spLoadingPicture.GetPtr(), picture);
    m_log.Clear();
    app().OnLoadWorldStatus(1024, 100.0f, "");
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "Time for loading the map :"), 0);
    app().OnLoadWorldStatus(4, 100.0f, "");
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "Time for loading the map :"), 1);
}

TEST_F(LoadingScreenTest, AFadeAsLongAsOneFrameTakesFiveFrames)
{
    GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    app().OnLoadWorldStatus(1, 0.0f, "");
    app().OnLoadWorldStatus(4, 100.0f, "");
    // RequestWorldLoad relies on a frame with this flag set starting a load, so the flag is
    // dropped before frames run.
    GameManager::Instance().m_iFlags &= ~GameManager::FLAG_LOAD_REQUESTED;
    VTimer::Instance().SetFixedStep(1.0f); // as long as the 1 s fade
    int fadingFrames = 0;
    // The bound ends the loop even if the picture never goes. A frame counts only if the picture
    // outlives it, so the frame that removes it is left out.
    for (int i = 0; i < 20 && app().m_spLoadingPicture; ++i) {
        RunFrames(1);
        if (app().m_spLoadingPicture && app().m_spLoadingPicture->GetColor().a < 255)
            ++fadingFrames;
    }
    // A step of exactly one whole fade would end it at once; it is taken as a fifth instead.
    EXPECT_EQ(fadingFrames, 5);
    EXPECT_FALSE(app().m_spLoadingPicture);
    VTimer::Instance().SetFixedStep(1.0f / 60.0f);
}

TEST_F(LoadingScreenTest, OnASpanThePictureAndTheBarUseTheMiddleThird)
{
    VVideo::GetConfig().m_iXRes = 3840;
    VVideo::GetConfig().m_iYRes = 1024;
    app().m_bMultiMonitor = true;
    GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    app().OnLoadWorldStatus(1, 0.0f, "");
    ASSERT_TRUE(app().m_spLoadingPicture);
    // A third of 3840 is 1280, so the middle third runs from 1280 to 2560.
    EXPECT_EQ(app().m_spLoadingPicture->GetPosX(), 1280.0f);
    EXPECT_EQ(app().m_spLoadingPicture->GetWidth(), 1280.0f);
    const VisScreenMask_cl* track = app().GetProgressTrack();
    ASSERT_NE(track, nullptr);
    EXPECT_GE(track->GetPosX(), 1280.0f);
    EXPECT_GT(track->GetWidth(), 0.0f);
    EXPECT_LE(track->GetPosX() + track->GetWidth(), 2560.0f);
    // The full bar reaches furthest right, which makes it the case to check against the edge.
    app().SetLoadingProgress(100.0f);
    EXPECT_LE(app().GetProgressBar()->GetPosX() + app().GetProgressBar()->GetWidth(), 2560.0f);
    app().OnLoadWorldStatus(4, 100.0f, "");
}

TEST_F(LoadingScreenTest, TheLoadTimeIsTheClocksNotTheFrames)
{
    // A load blocks the frame loop: however long it takes, no frame time passes during it.
    int64_t now = 5000000000;
    VHighResCounter::SetSource([&now] { return now; });
    GameManager::Instance().m_iFlags |= GameManager::FLAG_LOAD_REQUESTED;
    app().OnLoadWorldStatus(1, 0.0f, "");
    now += 2480000000;
    m_log.Clear();
    app().OnLoadWorldStatus(4, 100.0f, "");
    // The source holds a reference to the local now, so it must be replaced before the test
    // returns.
    VHighResCounter::SetSource({});
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::System, "Time for loading the map : 2.48s"), 1);
}

} // namespace
