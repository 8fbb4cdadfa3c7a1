/*
 * Drives zone streaming by placing the main camera, calling UpdateStreaming and asking which zones
 * are loaded afterwards. The fixture writes each zone as a file into a temporary data directory
 * and registers it with the zone manager, so a test need only give distances and move the camera.
 * Data directories, zones, entities and the camera are reached through process-wide objects, not
 * through the SceneManager under test. The camera has to be placed before Update, because the
 * distances are measured from it.
 */
#include "game/core/app/SceneManager.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Zones of 1000 x 1000 units in a row along x, starting at x = 0; the camera moves along x.
class SceneManagerTest : public ::testing::Test
{
protected:
    // Directories and zones are cleared first, since an earlier test may have left some in the
    // singletons. The directory is registered before any zone is added, so that the zone files are
    // found by their bare names.
    void SetUp() override
    {
        VFileManager::Instance().RemoveAllDataDirectories();
        VFileManager::Instance().AddDataDirectory(m_data.Path());
        VisZoneResourceManager::Instance().RemoveAllZones();
        m_manager = new SceneManager();
    }
    void TearDown() override
    {
        // Unloading comes first, while the zones are still registered and their files still
        // reachable.
        m_manager->PurgeAllZones();
        VisZoneResourceManager::Instance().RemoveAllZones();
        VisEntityManager::Instance().RemoveAll();
        VFileManager::Instance().RemoveAllDataDirectories();
    }

    // Index 2 covers x from 2000 to 3000. The file name defaults to the index, so two zones need
    // different indices or names.
    VisZoneResource_cl* AddZone(int index, float loaded, float cacheIn, float cacheOut,
                                const char* name = nullptr)
    {
        const std::string file = name ? name : "Zone" + std::to_string(index);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the zone can read it. Its one shape gives a loaded zone something to keep in its cache.
        std::ofstream(m_data / (file + ".vzone")) << "<zone><shape class=\"VisBaseEntity_cl\" /></zone>";
        const float lo[3] = {1000.0f * index, 0.0f, 0.0f};
        const float hi[3] = {1000.0f * index + 1000.0f, 1000.0f, 100.0f};
        auto* zone = VisZoneResourceManager::Instance().AddZone(
            new VisZoneResource_cl((file + ".vzone").c_str(), VisBoundingBox(lo, hi)));
        zone->m_fLoadedDistance = loaded;
        zone->m_fCacheInMargin = cacheIn;
        zone->m_fCacheOutMargin = cacheOut;
        return zone;
    }
    static void CameraAt(float x)
    {
        // y = 500 lies inside every footprint (0 to 1000), so the distance to a zone depends on x
        // alone.
        const float position[3] = {x, 500.0f, 50.0f};
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(position);
    }
    void Update() { m_manager->UpdateStreaming(0.0f); }

    MessageCapture m_log;
    TempDir m_data;
    VSmartPtr<SceneManager> m_manager;
};

TEST_F(SceneManagerTest, ZonesLoadWithinTheirDistanceAndUnloadBeyondTheCacheOutMargin)
{
    m_manager->m_fTimeBudget = 1000.0f; // time enough for the purge
    VisZoneResource_cl* zone = AddZone(0, 600.0f, 800.0f, 2000.0f);
    CameraAt(-500.0f); // 500 units away
    Update();
    EXPECT_TRUE(zone->IsLoaded());
    CameraAt(-1500.0f); // between load distance and cache-out margin: stays
    Update();
    EXPECT_TRUE(zone->IsLoaded());
    CameraAt(-2500.0f);
    Update();
    EXPECT_FALSE(zone->IsLoaded());
    // The unload frame has done its action; the shapes it kept go at the next quiet frame.
    EXPECT_TRUE(m_manager->m_bPurgeNeeded);
    EXPECT_TRUE(zone->HasCachedShapes());
    Update();
    EXPECT_FALSE(m_manager->m_bPurgeNeeded);
    EXPECT_FALSE(zone->HasCachedShapes());
}

TEST_F(SceneManagerTest, TheDistanceIsHorizontalAndZeroOverTheFootprint)
{
    VisZoneResource_cl* zone = AddZone(0, 600.0f, 800.0f, 2000.0f);
    const float above[3] = {500.0f, 500.0f, 99999.0f};
    EXPECT_EQ(SceneManager::ZoneDistance(*zone, above), 0.0f);
    // 300 past the edge in x and 400 past it in y: sqrt(90000 + 160000) = 500.
    const float corner[3] = {1300.0f, 1400.0f, 0.0f};
    EXPECT_FLOAT_EQ(SceneManager::ZoneDistance(*zone, corner), 500.0f);
}

TEST_F(SceneManagerTest, AZoneExactlyAtItsLoadDistanceIsOnlyPreCached)
{
    VisZoneResource_cl* zone = AddZone(0, 600.0f, 800.0f, 2000.0f);
    // The camera is 600 units away, equal to the load distance and inside the cache-in margin of
    // 800. The load comparison is therefore strict, and one update starts the zone without
    // finishing it.
    CameraAt(-600.0f);
    Update();
    EXPECT_FALSE(zone->IsLoaded());
    EXPECT_NE(zone->GetLoadingState(), VisZoneResource_cl::LOADING_IDLE);
    // Pre-caching goes on in the following frames until the zone is in.
    for (int i = 0; i < 5 && !zone->IsLoaded(); ++i)
        Update();
    EXPECT_TRUE(zone->IsLoaded());
}

TEST_F(SceneManagerTest, AnAlwaysLoadedZoneStaysWhateverTheDistance)
{
    // A negative load distance marks the zone as always loaded. Its cache-out margin of 0 would
    // otherwise have it unloaded at this range.
    VisZoneResource_cl* zone = AddZone(0, -1.0f, 0.0f, 0.0f);
    CameraAt(-100000.0f);
    Update();
    EXPECT_TRUE(zone->IsLoaded());
    CameraAt(-200000.0f);
    Update();
    EXPECT_TRUE(zone->IsLoaded());
}

TEST_F(SceneManagerTest, WithNoBudgetEachUpdateLoadsAllThenDoesOneMoreAction)
{
    m_manager->m_fTimeBudget = 0.0f;
    VisZoneResource_cl* a = AddZone(0, 600.0f, 700.0f, 800.0f);
    VisZoneResource_cl* b = AddZone(1, 600.0f, 700.0f, 800.0f);
    VisZoneResource_cl* c = AddZone(2, 600.0f, 700.0f, 800.0f);
    CameraAt(1500.0f); // over b, 500 from a and c
    Update();
    EXPECT_TRUE(a->IsLoaded() && b->IsLoaded() && c->IsLoaded());
    // The zones are now 9000, 8000 and 7000 units away, all past the margin of 800. The test
    // counts loaded zones instead of naming them, so it does not depend on which one goes first.
    CameraAt(10000.0f); // all three far away: the unloads spread over three frames
    Update();
    int loaded = a->IsLoaded() + b->IsLoaded() + c->IsLoaded();
    EXPECT_EQ(loaded, 2);
    Update();
    loaded = a->IsLoaded() + b->IsLoaded() + c->IsLoaded();
    EXPECT_EQ(loaded, 1);
    Update();
    EXPECT_FALSE(a->IsLoaded() || b->IsLoaded() || c->IsLoaded());
}

TEST_F(SceneManagerTest, NothingStreamsWhileStreamingIsOffOrForTheSpecialZone)
{
    VisZoneResource_cl* zone = AddZone(0, 600.0f, 800.0f, 2000.0f);
    // With a load distance of -1 this zone would load at once, so being the special zone is what
    // keeps it out.
    VisZoneResource_cl* special = AddZone(1, -1.0f, 800.0f, 2000.0f, "MessehalleIndoor");
    m_manager->m_pSpecialZone = special;
    CameraAt(500.0f);
    m_manager->m_bStreamingEnabled = false;
    Update();
    EXPECT_FALSE(zone->IsLoaded());
    m_manager->m_bStreamingEnabled = true;
    Update();
    EXPECT_TRUE(zone->IsLoaded());
    EXPECT_FALSE(special->IsLoaded());
}

TEST_F(SceneManagerTest, LoadNearbyZonesLoadsAtOnceAndPurgeUnloadsAll)
{
    VisZoneResource_cl* near = AddZone(0, 600.0f, 800.0f, 2000.0f);
    VisZoneResource_cl* far = AddZone(5, 600.0f, 800.0f, 2000.0f);
    VisZoneResource_cl* special = AddZone(1, 600.0f, 800.0f, 2000.0f, "MessehalleIndoor");
    CameraAt(500.0f);
    m_manager->LoadNearbyZones(true);
    EXPECT_TRUE(near->IsLoaded());
    EXPECT_FALSE(far->IsLoaded());
    // Makes sure there is something for the purge to unload. The zone becomes special after this,
    // and the purge has to take it too and clear the pointer.
    special->EnsureLoaded();
    m_manager->m_pSpecialZone = special;

    m_manager->PurgeAllZones();
    EXPECT_FALSE(near->IsLoaded());
    EXPECT_FALSE(special->IsLoaded());
    EXPECT_EQ(m_manager->m_pSpecialZone, nullptr);
}

} // namespace
