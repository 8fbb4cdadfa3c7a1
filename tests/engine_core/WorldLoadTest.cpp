/*
 * Loads small scenes through VisWorld::LoadWorld and checks what the engine holds afterwards:
 * entities, zones, bounding box, events, warnings and the last error text. The tests rely on one
 * sequence, in which a load first tears down the old world, then reads the scene file, and creates
 * the global shapes only if that reading succeeds. The engine's managers are singletons, so state
 * left by one load is visible to the next, and several tests load twice to prove that nothing
 * leaks across. Zones are merely registered by a world load; a test that needs their contents
 * calls EnsureLoaded itself.
 */
#include "support/SceneTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VTextureManager.h"
#include "engine/core/VTextureObject.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

VisBaseEntity_cl* Find(const char* szKey)
{
    return VisEntityManager::Instance().FindEntityByKey(szKey);
}

int ZoneCount()
{
    return VisZoneResourceManager::Instance().GetZoneCount();
}

// Hears the world-loading notifications as (status, percent) pairs.
class StatusApp : public VisionApp_cl
{
public:
    // The third argument is left unnamed because no test looks at it; the order of the stored
    // pairs is the order of the calls.
    void OnLoadWorldStatus(int iStatus, float fProgress, const char*) override
    {
        m_statuses.push_back({iStatus, fProgress});
    }
    std::vector<std::pair<int, float>> m_statuses;
};

// Adds a recorder for the three world events to the scene fixture. It is a member, so it already
// listens when a test makes its first load, and a test that loads more than once clears m_names to
// look at the later loads alone.
class WorldLoadTest : public SceneTest
{
protected:
    void TearDown() override
    {
        // The registered application can be a local of the test body, which is already gone when
        // TearDown runs. The pointer is therefore reset before the base teardown, which could
        // otherwise notify a dead object.
        VisionApp_cl::SetApplication(nullptr);
        SceneTest::TearDown();
    }
    EventRecorder m_events{{&VisEngineEvents::OnWorldDeInit, &VisEngineEvents::OnBeforeSceneLoaded,
                            &VisEngineEvents::OnAfterSceneLoaded}};
};

TEST_F(WorldLoadTest, ASceneRaisesWorldUnloadThenSceneLoadedOnceWithItsShapesMade)
{
    // Starts at -1 so that a callback that never ran cannot be mistaken for one that saw an empty
    // scene.
    int entitiesWhenLoaded = -1;
    m_events.m_onEvent = [&](IVisCallbackDataObject_cl* pData) {
        // The recorder hears three events, and the sender's address tells them apart. Counting at
        // this one proves that the shapes exist before the event is raised, not just after
        // LoadWorld returns.
        if (pData->m_pSender == &VisEngineEvents::OnAfterSceneLoaded)
            entitiesWhenLoaded = EntityCount();
    };
    ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene")) << VisWorld::GetLastError();
    const std::vector<std::string> expected = {"OnWorldDeInit", "OnBeforeSceneLoaded", "OnAfterSceneLoaded"};
    EXPECT_EQ(m_events.m_names, expected);
    // The three are playerStart, lampPost and lampShade. The scene's zones are registered but not
    // loaded, so their shapes are not counted.
    EXPECT_EQ(entitiesWhenLoaded, 3);
    EXPECT_TRUE(VisWorld::IsSceneLoaded());
    EXPECT_EQ(VisWorld::GetSceneFile(), "Small.vscene");
    EXPECT_TRUE(VisWorld::GetLastError().empty());
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(WorldLoadTest, TheEmptyWorldRaisesWorldUnloadOnlyAndClearsTheScene)
{
    ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
    m_events.m_names.clear();
    // A null pointer and an empty string both mean the empty world. The cast gives both list
    // elements the type const char*; a bare nullptr would leave the list without a common type.
    for (const char* szEmpty : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_TRUE(VisWorld::LoadWorld(szEmpty));
        EXPECT_EQ(m_events.m_names.back(), "OnWorldDeInit");
    }
    // One event for each of the two calls, so the second raises it although no scene was loaded
    // any more.
    EXPECT_EQ(m_events.m_names.size(), 2u);
    EXPECT_EQ(EntityCount(), 0);
    EXPECT_EQ(ZoneCount(), 0);
    EXPECT_FALSE(VisWorld::IsSceneLoaded());
    EXPECT_TRUE(VisWorld::GetSceneFile().empty());
    EXPECT_FALSE(VisWorld::GetSceneBoundingBox().IsValid());
}

TEST_F(WorldLoadTest, UnloadingRemovesTheZonesEntitiesAndTheGamesToo)
{
    ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
    // Puts a zone's entities into the world next to the global ones; the line after next adds one
    // that belongs to no zone. The second load has to remove all three kinds.
    VisZoneResourceManager::Instance().GetZone(0)->EnsureLoaded();
    const float origin[3] = {0, 0, 0};
    VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", origin);
    ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
    EXPECT_EQ(EntityKeys(), (std::vector<std::string>{"playerStart", "lampPost", "lampShade"}));
    // Three and not six: the zones of the first load were dropped before the same scene registered
    // its own again.
    EXPECT_EQ(ZoneCount(), 3);
}

TEST_F(WorldLoadTest, UnloadingFreesWhatOnlyTheOldWorldUsed)
{
    MessageCapture log; // the missing model is reported
    VTextureManager& textures = VTextureManager::Instance();
    // The caches are shared by the whole process and may already hold entries, so the checks
    // compare with these starting counts instead of fixed numbers.
    const int iTextures = textures.GetCachedTextureCount();
    const int iModels = VisModel_cl::GetLoadedModelCount();
    textures.Load2DTextureFromFile("Textures\\OldWorldOnly.dds");
    // This reference is the only difference between the two textures. Both are in the cache at
    // first, giving iTextures + 2; the unload drops the unreferenced one and leaves iTextures + 1.
    VSmartPtr<VTextureObject> spKept = textures.Load2DTextureFromFile("Textures\\StillShown.dds");
    VisModel_cl::LoadModelFile("Models\\OldWorldOnly.model");
    ASSERT_EQ(textures.GetCachedTextureCount(), iTextures + 2);
    ASSERT_TRUE(VisWorld::LoadWorld(nullptr));
    EXPECT_EQ(textures.GetCachedTextureCount(), iTextures + 1) << "a texture still held stays";
    // At most, not exactly: the unload may also free models that were already counted in the
    // starting number.
    EXPECT_LE(VisModel_cl::GetLoadedModelCount(), iModels);
}

// A scene file that must fail to load, and a piece of the message that has to say why.
struct BrokenSceneCase
{
    const char* szFile;
    const char* szReason;
};

TEST_F(WorldLoadTest, AMalformedSceneFailsWithAMessageAndLeavesNothing)
{
    const BrokenSceneCase cases[] = {
        {"Truncated.vscene", "could not be read"},
        {"WrongRoot.vscene", "root element is 'prefab'"},
        {"NoSuchWorld.vscene", "could not be opened"},
    };
    for (const BrokenSceneCase& c : cases) {
        SCOPED_TRACE(c.szFile);
        // Each case starts from a good scene, so the checks below show that a failed load still
        // removes the previous world instead of keeping it.
        ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
        m_events.m_names.clear();
        EXPECT_FALSE(VisWorld::LoadWorld(c.szFile));
        const std::string& error = VisWorld::GetLastError();
        EXPECT_NE(error.find(c.szFile), std::string::npos) << error;
        EXPECT_NE(error.find(c.szReason), std::string::npos) << error;
        // The failure is reported once, and the logged text is the very string GetLastError
        // returns. Clearing the log afterwards keeps the count at one for the next case.
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_EQ(m_log.All().back().text, error);
        m_log.Clear();
        // Neither scene event follows, so a listener that waits for OnAfterSceneLoaded is not
        // called for a scene that failed.
        EXPECT_EQ(m_events.m_names, std::vector<std::string>{"OnWorldDeInit"});
        EXPECT_EQ(EntityCount(), 0);
        EXPECT_EQ(ZoneCount(), 0);
        EXPECT_FALSE(VisWorld::IsSceneLoaded());
    }
}

// Ten thousand nested shapes overflowed the stack of the sanitized build and took seconds to read.
TEST_F(WorldLoadTest, ASceneNestedTenThousandDeepIsRejectedWithOneWarning)
{
    TempDir folder;
    std::string text = "<scene>";
    for (int i = 0; i < 10000; ++i)
        text += "<shape class=\"VisBaseEntity_cl\">";
    for (int i = 0; i < 10000; ++i)
        text += "</shape>";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadWorld opens it.
    std::ofstream(folder / "Deep.vscene") << text << "</scene>";
    EXPECT_FALSE(VisWorld::LoadWorld((folder / "Deep.vscene").c_str()));
    EXPECT_NE(VisWorld::GetLastError().find("nest deeper than"), std::string::npos)
        << VisWorld::GetLastError();
    // One warning for the whole file, not one for each level that is too deep.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "XML file"), 1);
    EXPECT_EQ(EntityCount(), 0);
}

TEST_F(WorldLoadTest, GlobalShapesGetTheirPropertiesComponentsAndParents)
{
    ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
    // The cast itself checks nothing. IsOfType confirms the class before the fields of
    // SceneTestEntity are read.
    auto* pLamp = static_cast<SceneTestEntity*>(Find("lampPost"));
    ASSERT_NE(pLamp, nullptr);
    ASSERT_TRUE(pLamp->IsOfType(&SceneTestEntity::s_Type));
    EXPECT_FLOAT_EQ(pLamp->GetPosition()[0], 2500.0f);
    float direction[3];
    pLamp->GetDirection(direction);
    EXPECT_NEAR(direction[1], 1.0f, 1e-5f);
    EXPECT_EQ(pLamp->GetVisibleBitmask(), 3u);
    EXPECT_STREQ(pLamp->GetModelFile(), "Models\\Lamp.model");
    EXPECT_EQ(pLamp->m_fSpeed, 2.5f);
    EXPECT_EQ(pLamp->m_fSpeedAtInit, 2.5f); // set before InitFunction
    // A global shape belongs to the scene itself, so it has no zone and stays when zones are
    // unloaded.
    EXPECT_EQ(pLamp->GetParentZone(), nullptr);

    auto* pLight = static_cast<SceneTestComponent*>(pLamp->FindComponentByID("light"));
    ASSERT_NE(pLight, nullptr);
    EXPECT_TRUE(pLight->IsOfType(&SceneTestComponent::s_Type));
    EXPECT_EQ(pLight->m_iLevel, 4);
    EXPECT_EQ(pLight->GetOwner(), pLamp);

    VisBaseEntity_cl* pShade = Find("lampShade");
    ASSERT_NE(pShade, nullptr);
    EXPECT_EQ(pShade->GetParent(), pLamp);
    EXPECT_FLOAT_EQ(pShade->GetPosition()[2], 400.0f);
    EXPECT_EQ(Find("playerStart")->GetVisibleBitmask(), VisBaseEntity_cl::VISIBLE_ALL);
}

TEST_F(WorldLoadTest, UnknownClassesAndBadValuesAreWarnedAboutAndSkipped)
{
    ASSERT_TRUE(VisWorld::LoadWorld("UnknownClass.vscene"));
    // The same number is expected here and for all warnings together further down. Both being 7
    // means that each warning names the scene file and a line.
    EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "UnknownClass.vscene, line"), 7);
    int unknownClass = 0;
    // Each comparison yields true or false and so adds 1 or 0 to the count.
    for (const VMessage& message : m_log.All())
        unknownClass += message.text.find("unknown entity class 'NoSuchEntity'") != std::string::npos;
    EXPECT_EQ(unknownClass, 2); // one per shape
    // The warnings: two unknown classes, the zone without a file, a bad Position, an unknown
    // property, an unknown component class and an entity class given as a component.
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 7);

    // A problem in one shape does not stop the others: this one is created at top level and keeps
    // its own position.
    VisBaseEntity_cl* pOrphan = Find("orphan");
    ASSERT_NE(pOrphan, nullptr);
    EXPECT_EQ(pOrphan->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(pOrphan->GetPosition()[1], 20.0f);
    VisBaseEntity_cl* pBad = Find("badValues");
    ASSERT_NE(pBad, nullptr);
    // The unreadable Position leaves the coordinate at zero, while the entity is still created.
    EXPECT_FLOAT_EQ(pBad->GetPosition()[0], 0.0f);
    // Neither the unknown class nor the entity class named as a component may leave anything
    // attached.
    EXPECT_EQ(pBad->GetComponentCount(), 0);
    EXPECT_EQ(Find("ghost"), nullptr);
    EXPECT_EQ(ZoneCount(), 0);
}

TEST_F(WorldLoadTest, TheSceneBoxHoldsTheZonesAndTheGlobalEntities)
{
    ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
    const VisBoundingBox& box = VisWorld::GetSceneBoundingBox();
    // No zone is loaded here, so the zones' share comes from the boxes known at registration. The
    // global entities widen it: the lamp post stands at x = 2500, beyond zone A, whose box ends at
    // x = 1000.
    const float expectedMin[3] = {-1000, -300, 0}, expectedMax[3] = {2500, 1000, 500};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box.min[i], expectedMin[i]) << i;
        EXPECT_EQ(box.max[i], expectedMax[i]) << i;
    }
}

TEST_F(WorldLoadTest, TheApplicationHearsBeginProgressAndEnd)
{
    StatusApp app;
    VisionApp_cl::SetApplication(&app);
    ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
    // Three zones and three shapes: six progress steps between begin and end.
    ASSERT_EQ(app.m_statuses.size(), 8u);
    EXPECT_EQ(app.m_statuses.front(), std::make_pair(VisionApp_cl::WORLD_LOAD_BEGIN, 0.0f));
    EXPECT_EQ(app.m_statuses.back(), std::make_pair(VisionApp_cl::WORLD_LOAD_END, 100.0f));
    // Visits the entries strictly between the first and the last. Each percentage must exceed the
    // one before, and the first is compared with the 0 reported at the beginning.
    for (size_t i = 1; i + 1 < app.m_statuses.size(); ++i) {
        EXPECT_EQ(app.m_statuses[i].first, VisionApp_cl::WORLD_LOAD_PROGRESS);
        EXPECT_GT(app.m_statuses[i].second, app.m_statuses[i - 1].second);
    }
    // The last progress step already reaches 100, and the end notification repeats that value.
    EXPECT_FLOAT_EQ(app.m_statuses[app.m_statuses.size() - 2].second, 100.0f);

    // The expected lists hold raw status values. A scene with nothing to create still reports one
    // progress step, a scene that cannot be read goes straight from begin to end, and an empty
    // name notifies the application of nothing.
    const struct
    {
        const char* szFile;
        std::vector<int> statuses;
    } cases[] = {{"Empty.vscene", {1, 2, 4}}, {"Truncated.vscene", {1, 4}}, {"", {}}};
    for (const auto& c : cases) {
        app.m_statuses.clear();
        // The result is ignored because the cases differ in it: the truncated scene fails and the
        // empty name succeeds.
        VisWorld::LoadWorld(c.szFile);
        std::vector<int> statuses;
        for (const auto& status : app.m_statuses)
            statuses.push_back(status.first);
        EXPECT_EQ(statuses, c.statuses) << c.szFile;
    }
}

TEST_F(WorldLoadTest, TheSampleCityHasNineZonesOfGroundAndBlocksWithUniqueKeys)
{
    // Drops the directories registered so far, so that every file of the city comes from its own
    // data directory and none from the test data.
    VFileManager::Instance().RemoveAllDataDirectories();
    ASSERT_TRUE(VFileManager::Instance().AddDataDirectory(SOLVARA_DATA_DIR));
    ASSERT_TRUE(VisWorld::LoadWorld("Solvara.vscene")) << VisWorld::GetLastError();
    ASSERT_EQ(ZoneCount(), 9);
    const VisBoundingBox& box = VisWorld::GetSceneBoundingBox();
    EXPECT_EQ(box.min[0], 0.0f);
    EXPECT_EQ(box.max[1], 30000.0f);
    ASSERT_NE(Find("playerStart"), nullptr);
    std::set<std::string> keys;
    for (int i = 0; i < ZoneCount(); ++i) {
        VisZoneResource_cl* pZone = VisZoneResourceManager::Instance().GetZone(i);
        SCOPED_TRACE(pZone->GetFileName());
        // Meshes and entities exist only after the zone is loaded. The zones stay loaded as the
        // loop goes on, so the keys have to be unique across the whole city.
        ASSERT_TRUE(pZone->EnsureLoaded());
        EXPECT_EQ(pZone->GetStaticMeshes().size(), 4u); // the ground and three blocks
        for (VisBaseEntity_cl* pEntity : pZone->GetEntities())
            EXPECT_TRUE(pZone->GetBoundingBox().Contains(pEntity->GetPosition())) << pEntity->GetObjectKey();
        for (const VSmartPtr<VisStaticMeshInstance_cl>& pInstance : pZone->GetStaticMeshes()) {
            EXPECT_TRUE(pZone->GetBoundingBox().Contains(pInstance->GetPosition()))
                << pInstance->GetObjectKey();
            // The set swallows duplicates, so 36 distinct keys after the loop mean that no two of
            // the 9 * 4 instances share one.
            keys.insert(pInstance->GetObjectKey());
        }
    }
    // The trees of the scene itself share the key "tree", which gives them their wind.
    EXPECT_EQ(keys.size(), 9u * 4u);
    // The game's own classes (traffic lights, gameplay components) are unknown to the engine alone.
    for (const VMessage& m : m_log.All()) {
        // Accepts warnings of the two expected kinds and fails on any other, printing its text.
        if (m.level == VMessageLevel::Warning) {
            const bool gameClass =
                m.text.find("unknown entity class 'TrafficController'") != std::string::npos ||
                m.text.find("is an unknown component class") != std::string::npos;
            EXPECT_TRUE(gameClass) << m.text;
        }
    }
}

} // namespace
