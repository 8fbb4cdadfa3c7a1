// The named stages of an engine frame: a part's step runs where its stage stands among the
// engine's events and the think functions, whatever order the steps were added in.
#include "support/SceneTestSupport.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisFrameHooks.h"
#include "engine/core/VisionApp_cl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The steps are plain functions without a context argument, so the running test points this at its
// own list. They write through it unchecked, so it must be set before a stage with one of these
// steps runs.
std::vector<std::string>* g_pCalls = nullptr;
float g_fStepTime = 0.0f;

void AfterRenderedStep(float fTimeDifference)
{
    g_pCalls->push_back("after frame rendered");
    g_fStepTime = fTimeDifference;
}

void AfterThinkStep(float)
{
    g_pCalls->push_back("after think functions");
}

void AfterPhysicsStep(float)
{
    g_pCalls->push_back("after physics step");
}

class FrameStagesTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_pCalls = &m_recorder.m_names;
        // The steps are added in an order that differs from the frame's (rendered, physics,
        // think), so the sequence expected below cannot come from the order of adding.
        VisFrameHooks::Add(VisFrameHooks::Stage::AfterFrameRendered, &AfterRenderedStep);
        VisFrameHooks::Add(VisFrameHooks::Stage::AfterPhysicsStep, &AfterPhysicsStep);
        VisFrameHooks::Add(VisFrameHooks::Stage::AfterThinkFunctions, &AfterThinkStep);
    }
    void TearDown() override
    {
        // Each Add has its matching Remove, and this happens before g_pCalls goes null: a step
        // still registered when its stage next ran would write through a null pointer.
        VisFrameHooks::Remove(VisFrameHooks::Stage::AfterFrameRendered, &AfterRenderedStep);
        VisFrameHooks::Remove(VisFrameHooks::Stage::AfterPhysicsStep, &AfterPhysicsStep);
        VisFrameHooks::Remove(VisFrameHooks::Stage::AfterThinkFunctions, &AfterThinkStep);
        g_pCalls = nullptr;
        SceneTest::TearDown();
    }

    // Events, the entity's think log and the steps share this one list of names, which is what
    // makes their relative order visible.
    EventRecorder m_recorder{{&VisEngineEvents::OnUpdateSceneBegin, &VisEngineEvents::OnUpdateSceneFinished,
                              &VisEngineEvents::OnFrameRendered}};
};

TEST_F(FrameStagesTest, TheStagesRunInTheirPlacesInTheFrame)
{
    const float origin[3] = {0, 0, 0};
    auto* pEntity =
        static_cast<SceneTestEntity*>(VisEntityManager::Instance().CreateEntity("SceneTestEntity", origin));
    pEntity->SetObjectKey("bus");
    pEntity->m_pLog = &m_recorder.m_names;
    VTimer::Instance().Reset();
    VisionApp_cl app;
    ASSERT_TRUE(app.InitEngine());
    // Drops whatever was recorded while the entity was created and the engine started, so that the
    // list holds one frame only.
    m_recorder.m_names.clear();

    app.Run();
    EXPECT_EQ(m_recorder.m_names,
              (std::vector<std::string>{"OnUpdateSceneBegin", "think bus", "after think functions",
                                        "after physics step", "OnUpdateSceneFinished", "OnFrameRendered",
                                        "after frame rendered"}));
    // The step must be handed the frame's own time difference, the value the timer still reports
    // after the frame.
    EXPECT_FLOAT_EQ(g_fStepTime, VTimer::Instance().GetTimeDifference());
    app.DeInitEngine();
}

TEST(VisFrameHooks, AStepBelongsToTheStageItWasAddedTo)
{
    std::vector<std::string> calls;
    g_pCalls = &calls;
    VisFrameHooks::Add(VisFrameHooks::Stage::AfterThinkFunctions, &AfterThinkStep);
    // Running another stage must not reach the step; only the second Run, with the matching stage,
    // fills the list.
    VisFrameHooks::Run(VisFrameHooks::Stage::AfterFrameRendered, 0.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(VisFrameHooks::Contains(VisFrameHooks::Stage::AfterFrameRendered, &AfterThinkStep));
    VisFrameHooks::Run(VisFrameHooks::Stage::AfterThinkFunctions, 0.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"after think functions"});
    VisFrameHooks::Remove(VisFrameHooks::Stage::AfterThinkFunctions, &AfterThinkStep);
    g_pCalls = nullptr;
}

} // namespace
