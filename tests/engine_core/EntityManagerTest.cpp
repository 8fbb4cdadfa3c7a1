/*
 * Checks how entities are created, found, made to think and removed, first on the entity manager
 * alone and then inside whole engine frames. Test entities, the scene manager and the application
 * append each step to one list of strings, m_calls, and the tests compare it with the expected
 * order. Outside a frame or think pass a removal takes effect at once; inside one the entity drops
 * out of the lists at once but is destroyed later. Frames may nest, and the end of the outermost
 * one does the destroying.
 */
#include "support/SceneTestSupport.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisWorld.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/core/VisionSceneManager_cl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

VisEntityManager& Entities()
{
    return VisEntityManager::Instance();
}

const float kOrigin[3] = {0, 0, 0};

class EntityManagerTest : public SceneTest
{
protected:
    // The log is attached after CreateEntity has returned, so nothing that happens during creation
    // shows up in m_calls. The entity keeps a pointer to that list and must not log after the
    // fixture is gone. The cast is valid because the class name asked for is SceneTestEntity.
    SceneTestEntity* CreateLogged(const char* szKey)
    {
        auto* pEntity = static_cast<SceneTestEntity*>(Entities().CreateEntity("SceneTestEntity", kOrigin));
        pEntity->SetObjectKey(szKey);
        pEntity->m_pLog = &m_calls;
        return pEntity;
    }
    std::vector<std::string> m_calls;
};

TEST_F(EntityManagerTest, EntitiesAreCreatedByClassNameWithPositionAndModel)
{
    // The second row repeats the first in lower case: class names are looked up without regard to
    // case and lead to the same type.
    const struct
    {
        const char* szClass;
        const VType* pType;
    } cases[] = {{"VisBaseEntity_cl", &VisBaseEntity_cl::s_Type},
                 {"visbaseentity_cl", &VisBaseEntity_cl::s_Type},
                 {"SceneTestEntity", &SceneTestEntity::s_Type},
                 {"SceneTestBus", &SceneTestBus::s_Type}};
    const float position[3] = {1, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szClass);
        VisBaseEntity_cl* pEntity = Entities().CreateEntity(c.szClass, position, "Models\\Bus.model");
        ASSERT_NE(pEntity, nullptr);
        EXPECT_EQ(pEntity->GetTypeId(), c.pType);
        EXPECT_FLOAT_EQ(pEntity->GetPosition()[2], 3.0f);
        EXPECT_STREQ(pEntity->GetModelFile(), "Models\\Bus.model");
        EXPECT_EQ(pEntity->GetVisibleBitmask(), 0xFFFFFFFFu);
        EXPECT_TRUE(pEntity->GetThinkFunctionStatus());
        // New entities go to the end of the list, which is the creation order that searching and
        // thinking follow.
        EXPECT_EQ(Entities().GetEntities().back(), pEntity);
    }
    EXPECT_EQ(EntityCount(), 4);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(EntityManagerTest, UnknownAndNonEntityClassesGiveAWarningAndNoEntity)
{
    // Besides unknown and empty names, the list holds names that do not stand for an entity class.
    // Each must give exactly one warning that quotes the name, so the empty one is reported as ''.
    const char* cases[] = {"NoSuchClass", "SceneTestComponent", "VisObject3D_cl", "IVObjectComponent", ""};
    for (const char* szClass : cases) {
        SCOPED_TRACE(szClass);
        m_log.Clear();
        EXPECT_EQ(Entities().CreateEntity(szClass, kOrigin), nullptr);
        ASSERT_EQ(m_log.Count(VMessageLevel::Warning), 1);
        EXPECT_NE(m_log.All()[0].text.find(std::string("'") + szClass + "'"), std::string::npos);
    }
    // Null also yields no entity; whether it warns is left open here.
    EXPECT_EQ(Entities().CreateEntity(nullptr, kOrigin), nullptr);
    EXPECT_EQ(EntityCount(), 0);
}

TEST_F(EntityManagerTest, ThePropertyStringIsSetBeforeInitFunction)
{
    // Quotes protect the semicolon, so the string holds two properties and not three: m_fSpeed is
    // 3 and m_sLabel is "4;north". A null position and a null model are accepted.
    auto* pEntity = static_cast<SceneTestEntity*>(
        Entities().CreateEntity("SceneTestEntity", nullptr, nullptr, "m_fSpeed=3;m_sLabel=\"4;north\""));
    ASSERT_NE(pEntity, nullptr);
    // The entity noted its speed when its init function ran, so 3 here proves the property had
    // been set by then.
    EXPECT_EQ(pEntity->m_fSpeedAtInit, 3.0f);
    EXPECT_EQ(pEntity->m_sLabel, "4;north");
    EXPECT_FALSE(pEntity->HasModel());
}

TEST_F(EntityManagerTest, EntitiesAreFoundByKeyInCreationOrder)
{
    SceneTestEntity* pFirst = CreateLogged("stop");
    SceneTestEntity* pSecond = CreateLogged("Stop");
    // The exact search skips "stop" and finds the second entity. With the flag set case is
    // ignored, both keys match "STOP", and the first created wins.
    EXPECT_EQ(Entities().FindEntityByKey("Stop"), pSecond);
    EXPECT_EQ(Entities().FindEntityByKey("STOP", true), pFirst);
    EXPECT_EQ(Entities().FindEntityByKey("STOP"), nullptr);
    EXPECT_EQ(Entities().FindEntityByKey(nullptr), nullptr);
    pFirst->Remove();
    // Once the first entity is removed, the same search moves on to the next match.
    EXPECT_EQ(Entities().FindEntityByKey("stop", true), pSecond);
}

TEST_F(EntityManagerTest, ThinkFunctionsRunInCreationOrderWhileSwitchedOn)
{
    CreateLogged("a");
    CreateLogged("b")->SetThinkFunctionStatus(false);
    CreateLogged("c");
    Entities().RunThinkFunctions();
    const std::vector<std::string> expected = {"think a", "think c"};
    EXPECT_EQ(m_calls, expected);
}

TEST_F(EntityManagerTest, EntitiesCreatedDuringThinkingThinkFromTheNextPass)
{
    SceneTestEntity* pSpawner = CreateLogged("spawner");
    pSpawner->m_onThink = [this](SceneTestEntity& self) {
        self.m_onThink = nullptr;
        CreateLogged("spawned");
    };
    Entities().RunThinkFunctions();
    Entities().RunThinkFunctions();
    // The first pass logs only the spawner, although the new entity joined the list during it. The
    // second pass runs both, in creation order.
    const std::vector<std::string> expected = {"think spawner", "think spawner", "think spawned"};
    EXPECT_EQ(m_calls, expected);
}

TEST_F(EntityManagerTest, RemovalDuringThinkingWaitsUntilTheDeferredRemovals)
{
    SceneTestEntity* pFirst = CreateLogged("first");
    SceneTestEntity* pSecond = CreateLogged("second");
    CreateLogged("third");
    // The first entity removes itself and one that has not had its turn yet. The second must then
    // be skipped in this same pass, while neither may be destroyed under the running loop.
    pFirst->m_onThink = [pSecond](SceneTestEntity& self) {
        self.Remove();
        pSecond->Remove();
        pSecond->Remove(); // twice is once
        EXPECT_TRUE(self.IsBeingRemoved());
        EXPECT_EQ(self.GetObjectKey(), std::string("first")); // still intact
    };
    Entities().RunThinkFunctions();
    const std::vector<std::string> thought = {"think first", "think third"};
    EXPECT_EQ(m_calls, thought);
    // Entities waiting for destruction are already left out of the key list.
    EXPECT_EQ(EntityKeys(), std::vector<std::string>{"third"});

    Entities().ProcessDeferredRemovals();
    // The deinit calls come in the order of removal, and the second entity appears once although
    // it was removed twice.
    const std::vector<std::string> removed = {"think first", "think third", "deinit first", "deinit second"};
    EXPECT_EQ(m_calls, removed);
}

TEST_F(EntityManagerTest, RemovalOutsideAFrameIsImmediate)
{
    SceneTestEntity* pEntity = CreateLogged("gone");
    pEntity->AddComponent(new SceneTestComponent);
    Entities().RemoveEntity(pEntity);
    EXPECT_EQ(m_calls, std::vector<std::string>{"deinit gone"});
    EXPECT_EQ(EntityCount(), 0);
    Entities().RemoveEntity(nullptr);
    Entities().RemoveEntity(pEntity); // no longer known: ignored
}

TEST_F(EntityManagerTest, ANestedFrameDoesNotDestroyWhatTheOuterFrameStillUses)
{
    SceneTestEntity* pEntity = CreateLogged("dialogOwner");
    Entities().BeginFrame();
    Entities().BeginFrame(); // a modal loop's frame
    pEntity->Remove();
    // Two frames are open, so this closes only the inner one and the removal stays pending.
    Entities().EndFrame();
    Entities().ProcessDeferredRemovals(); // refused inside the outer frame
    EXPECT_TRUE(m_calls.empty());
    // The last open frame ends here, and only now does the deinit function run.
    Entities().EndFrame();
    EXPECT_EQ(m_calls, std::vector<std::string>{"deinit dialogOwner"});
}

TEST_F(EntityManagerTest, RemoveAllRemovesEveryEntity)
{
    for (const char* szKey : {"a", "b", "c"})
        CreateLogged(szKey);
    Entities().RemoveAll();
    EXPECT_EQ(EntityCount(), 0);
    EXPECT_EQ(m_calls.size(), 3u);
}

TEST_F(EntityManagerTest, ADeInitFunctionMayRemoveAnotherEntity)
{
    SceneTestEntity* pPartner = CreateLogged("partner");
    SceneTestEntity* pOwner = CreateLogged("owner");
    // The partner is removed while the manager is already working through its removals. The same
    // EndFrame has to pick up this late entry, or the partner would linger into another frame.
    pOwner->m_onDeInit = [pPartner](SceneTestEntity&) { pPartner->Remove(); };
    Entities().BeginFrame();
    pOwner->Remove();
    Entities().EndFrame();
    const std::vector<std::string> expected = {"deinit owner", "deinit partner"};
    EXPECT_EQ(m_calls, expected);
    EXPECT_EQ(EntityCount(), 0);
}

// Records the steps of one engine frame.
class RecordingSceneManager : public VisionSceneManager_cl
{
public:
    // Holds a reference to the caller's list, so that list has to outlive the manager.
    explicit RecordingSceneManager(std::vector<std::string>& calls) : m_calls(calls) {}
    void UpdateStreaming(float fTime) override
    {
        m_calls.push_back("streaming");
        m_fLastTime = fTime;
    }
    std::vector<std::string>& m_calls;
    // A frame's time step is not negative, so -1 means that streaming was never updated.
    float m_fLastTime = -1.0f;
};

class RecordingApp : public VisionApp_cl
{
public:
    explicit RecordingApp(std::vector<std::string>& calls) : m_calls(calls) {}
    void OnUpdateScene() override { m_calls.push_back("scene"); }
    std::vector<std::string>& m_calls;
};

// Runs a real application frame on top of the entity fixture. The engine starts after the base
// set-up and stops before the base teardown.
class EngineFrameTest : public EntityManagerTest
{
protected:
    void SetUp() override
    {
        EntityManagerTest::SetUp();
        ASSERT_TRUE(m_app.InitEngine());
    }
    void TearDown() override
    {
        m_app.DeInitEngine();
        EntityManagerTest::TearDown();
    }
    // m_calls belongs to the base class, so it is constructed before the application that refers
    // to it and destroyed after it.
    RecordingApp m_app{m_calls};
};

TEST_F(EngineFrameTest, AFrameStreamsUpdatesThinksThenFinishes)
{
    // The smart pointer keeps the manager alive, so its last time can still be read after the run.
    VSmartPtr<RecordingSceneManager> pManager = new RecordingSceneManager(m_calls);
    VisionSceneManager_cl::SetSceneManager(pManager.GetPtr());
    CreateLogged("bus");
    EventRecorder events({&VisEngineEvents::OnUpdateSceneBegin, &VisEngineEvents::OnUpdateSceneFinished,
                          &VisEngineEvents::OnFrameRendered});
    events.m_onEvent = [this](IVisCallbackDataObject_cl* pData) {
        m_calls.push_back(pData->m_pSender->GetName());
    };
    m_app.Run();
    const std::vector<std::string> expected = {
        "OnUpdateSceneBegin", "streaming", "scene", "think bus", "OnUpdateSceneFinished", "OnFrameRendered"};
    EXPECT_EQ(m_calls, expected);
    // The frame hands streaming the timer's fixed step and not a measured time, so the result does
    // not depend on the machine's speed.
    EXPECT_FLOAT_EQ(pManager->m_fLastTime, VTimer::DEFAULT_FIXED_STEP);
}

TEST_F(EngineFrameTest, AnEntityRemovedInItsThinkIsDestroyedAtTheEndOfTheFrame)
{
    SceneTestEntity* pEntity = CreateLogged("leaving");
    pEntity->m_onThink = [](SceneTestEntity& self) { self.Remove(); };
    EventRecorder rendered({&VisEngineEvents::OnFrameRendered});
    rendered.m_onEvent = [this](IVisCallbackDataObject_cl*) { m_calls.push_back("rendered"); };
    m_app.Run();
    // "rendered" comes before "deinit leaving": the entity still exists while the frame is drawn.
    // There is no "streaming" entry because this test does not install the recording scene
    // manager.
    const std::vector<std::string> expected = {"scene", "think leaving", "rendered", "deinit leaving"};
    EXPECT_EQ(m_calls, expected);
    // Every frame that was opened has been closed again, so later removals would be immediate.
    EXPECT_FALSE(Entities().IsInFrame());
}

TEST_F(EngineFrameTest, AModalFrameInsideAnEventLeavesRemovalsToTheOuterFrame)
{
    SceneTestEntity* pEntity = CreateLogged("modal");
    int depth = 0;
    EventRecorder update({&VisEngineEvents::OnUpdateSceneFinished});
    update.m_onEvent = [&](IVisCallbackDataObject_cl*) {
        // The inner Run raises the same event again. The first call sees depth 0 and goes on, the
        // nested one sees 1 and returns; without this check the frames would nest without end.
        if (depth++ > 0)
            return;
        pEntity->Remove();
        m_app.Run(); // the dialog's own frame
        m_calls.push_back("modal done");
    };
    m_app.Run();
    // The modal frame updates the scene but no longer thinks the entity, nor destroys it.
    const std::vector<std::string> expected = {"scene", "think modal", "scene", "modal done", "deinit modal"};
    EXPECT_EQ(m_calls, expected);
}

TEST_F(EngineFrameTest, AWorldLoadedDuringAFrameDestroysTheOldSceneAtTheFramesEnd)
{
    // A scene is loaded before the frame, so the load inside it has something to replace, with
    // "old" added to it.
    ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
    SceneTestEntity* pOld = CreateLogged("old");
    EventRecorder update({&VisEngineEvents::OnUpdateSceneFinished});
    update.m_onEvent = [&](IVisCallbackDataObject_cl*) {
        // A failed ASSERT would leave only this handler and not the test, but then "reloaded"
        // would be missing from the calls checked below.
        ASSERT_TRUE(VisWorld::LoadWorld("Small.vscene"));
        EXPECT_TRUE(pOld->IsBeingRemoved()); // its think may still be on the stack
        // The new scene's three entities are already listed while the old ones, though not yet
        // destroyed, no longer are.
        EXPECT_EQ(EntityKeys(), (std::vector<std::string>{"playerStart", "lampPost", "lampShade"}));
        m_calls.push_back("reloaded");
    };
    m_app.Run();
    const std::vector<std::string> expected = {"scene", "think old", "reloaded", "deinit old"};
    EXPECT_EQ(m_calls, expected);
    EXPECT_EQ(EntityCount(), 3);
}

} // namespace
