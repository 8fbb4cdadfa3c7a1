// Looping controls, timed blends between controls, a node's place in the world as a bone, and the
// root's movement read as the entity's motion instead of shown in the pose.
#include "GltfDocument.h"
#include "WalkerModel.h"
#include "support/SceneTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisVertexAnimControl_cl.h"
#include "support/TempDir.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Each test gets a freshly written walker model, and the helpers build controls from its
// sequences, so a test only chooses names, times and flags.
class AnimationMixerTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the next one reads it.
        std::ofstream(m_dir / "Walker.model", std::ios::binary) << WalkerModel().Json();
        m_pModel = VisModel_cl::LoadModelFile("Walker.model");
        // A fatal failure here keeps the test body from running, so no test goes on to dereference
        // a sequence that a placeholder might lack. TearDown still runs.
        ASSERT_FALSE(m_pModel->IsPlaceholder());
    }
    void TearDown() override
    {
        // The order matters: entities go first, then the deferred removals are carried out, then
        // the fixture drops its own reference. Only after that can the purge at the end find the
        // model unused.
        VisEntityManager::Instance().RemoveAll();
        VisEntityManager::Instance().ProcessDeferredRemovals();
        m_pModel = nullptr;
        SceneTest::TearDown();
        VisModel_cl::PurgeUnusedModels();
    }
    // Returns a bare new object, so the caller must put it in a smart pointer or hand it to a
    // config. The sequence is dereferenced unchecked: szSequence must name one the model has.
    VisVertexAnimControl_cl* Control(const char* szSequence, int iFlags = 0, float fSpeed = 1.0f) const
    {
        return new VisVertexAnimControl_cl(*m_pModel, *m_pModel->GetSequence(szSequence), iFlags, fSpeed,
                                           1.0f);
    }
    // A control held at one time of its sequence.
    VisVertexAnimControl_cl* HeldAt(const char* szSequence, float fTime) const
    {
        // The control is stopped after its time is set, so advancing a config moves the blend
        // weights while the pose being blended stays fixed. That makes the expected heights simple
        // sums.
        VisVertexAnimControl_cl* pControl = Control(szSequence);
        pControl->SetCurrentSequenceTime(fTime);
        pControl->Stop();
        return pControl;
    }
    // Reads the height from the hand's world matrix: column 3 holds the translation, and z is up.
    float HandHeight(const VisAnimConfig_cl& config) const
    {
        std::vector<glm::mat4> worlds;
        config.ComputeNodeWorlds(*m_pModel, worlds);
        return worlds[WALKER_HAND][3].z;
    }

    TempDir m_dir;
    VSmartPtr<VisModel_cl> m_pModel;
};

TEST_F(AnimationMixerTest, ALoopingControlStartsAgainAndAOneShotStopsFinishedAtItsEnd)
{
    const int LOOP = VisVertexAnimControl_cl::FLAG_LOOP;
    // A loop carries the remainder over: 0.5 + 2.25 = 2.75 gives time 0.75 after 2 wraps, and
    // backwards 0.25 - 0.5 = -0.25 gives 0.75 with -1 wrap. Landing exactly on the end counts as a
    // wrap to 0. A one-shot is clamped instead: 0.75 + 0.5 stops at 1, or at 0 when played
    // backwards, with no wraps.
    const struct
    {
        int flags;
        float speed, start, step;
        float time;
        int wraps;
        bool playing, finished;
    } cases[] = {
        // "Walk" is one second long.
        {LOOP, 1, 0.0f, 0.5f, 0.5f, 0, true, false},     {LOOP, 1, 0.75f, 0.5f, 0.25f, 1, true, false},
        {LOOP, 1, 0.0f, 1.0f, 0.0f, 1, true, false},     {LOOP, 1, 0.5f, 2.25f, 0.75f, 2, true, false},
        {LOOP, -1, 0.25f, 0.5f, 0.75f, -1, true, false}, {0, 1, 0.0f, 0.5f, 0.5f, 0, true, false},
        {0, 1, 0.75f, 0.5f, 1.0f, 0, false, true},       {0, 1, 0.0f, 1.0f, 1.0f, 0, false, true},
        {0, -1, 0.25f, 0.5f, 0.0f, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", speed " << c.speed << ", from "
                                        << c.start << " by " << c.step);
        VSmartPtr<VisVertexAnimControl_cl> pControl = Control("Walk", c.flags, c.speed);
        pControl->SetCurrentSequenceTime(c.start);
        pControl->Advance(c.step);
        EXPECT_NEAR(pControl->GetCurrentSequenceTime(), c.time, 1e-5f);
        EXPECT_EQ(pControl->GetStepWraps(), c.wraps);
        // The step's start is the time before the advance, left unwrapped, so together with the
        // wrap count it describes the whole stretch covered.
        EXPECT_FLOAT_EQ(pControl->GetStepStartTime(), c.start);
        EXPECT_EQ(pControl->IsPlaying(), c.playing);
        EXPECT_EQ(pControl->IsFinished(), c.finished);
    }
}

TEST_F(AnimationMixerTest, ABlendMovesThePoseFromTheOldControlsToTheNewOneOverItsTime)
{
    // The hand stands 140 high at rest; "Reach" lifts it by 100 over its second; "Wave" only
    // turns it, so it holds the hand's place at rest while it blends in.
    const struct
    {
        // The sequences blended from and to, each held at the time given below, so that elapsed
        // drives nothing but the blend.
        const char *from, *to;
        float fromTime, toTime;
        float elapsed;
        float height;
        bool blending;
    } cases[] = {
        {"Reach", "Reach", 0, 1, 0.0f, 140, true},  {"Reach", "Reach", 0, 1, 0.25f, 165, true},
        {"Reach", "Reach", 0, 1, 0.5f, 190, true},  {"Reach", "Reach", 0, 1, 1.0f, 240, false},
        {"Reach", "Reach", 0, 1, 3.0f, 240, false}, {"Reach", "Wave", 1, 0, 0.0f, 240, true},
        {"Reach", "Wave", 1, 0, 0.5f, 190, true},   {"Reach", "Wave", 1, 0, 1.0f, 140, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " after " << c.elapsed);
        VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
        pConfig->AddControl(HeldAt(c.from, c.fromTime));
        VisVertexAnimControl_cl* pTo = HeldAt(c.to, c.toTime);
        pConfig->BlendTo(pTo, 1.0f);
        pConfig->Advance(c.elapsed);
        EXPECT_NEAR(HandHeight(*pConfig), c.height, 1e-3f);
        EXPECT_EQ(pConfig->IsBlending(), c.blending);
        // A finished blend drops the old control from the config. The new one sits at the last
        // index both during the blend and after it.
        EXPECT_EQ(pConfig->GetControlCount(), c.blending ? 2 : 1);
        EXPECT_EQ(pConfig->GetControl(pConfig->GetControlCount() - 1), pTo);
    }
}

TEST_F(AnimationMixerTest, ABlendOfNoTimeSwitchesAtOnceAndABlendBackGoesOnFromTheWeightsReached)
{
    VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
    // The test holds its own references because each control leaves the config when a blend away
    // from it ends, and is handed in again later.
    VSmartPtr<VisVertexAnimControl_cl> pLow = HeldAt("Reach", 0), pHigh = HeldAt("Reach", 1);
    pConfig->AddControl(pLow.GetPtr());
    // A blend time of zero must complete without any Advance, so the pose is read straight away.
    pConfig->BlendTo(pHigh.GetPtr(), 0.0f);
    EXPECT_FALSE(pConfig->IsBlending());
    EXPECT_NEAR(HandHeight(*pConfig), 240, 1e-3f);

    pConfig->BlendTo(pLow.GetPtr(), 1.0f);
    pConfig->Advance(0.5f);
    EXPECT_NEAR(HandHeight(*pConfig), 190, 1e-3f);
    // Back up again from halfway: the low control's half fades out over the new blend's time.
    pConfig->BlendTo(pHigh.GetPtr(), 1.0f);
    // Starting a blend must not make the pose jump: both weights are still one half here, giving
    // 190 as before.
    EXPECT_NEAR(HandHeight(*pConfig), 190, 1e-3f);
    pConfig->Advance(0.5f);
    // The low control's half has faded to a quarter and the high one holds the rest: 0.25 * 140 +
    // 0.75 * 240 = 215. Had the blend restarted from the low pose alone, this would be 190.
    EXPECT_NEAR(HandHeight(*pConfig), 215, 1e-3f);
    pConfig->Advance(0.5f);
    EXPECT_NEAR(HandHeight(*pConfig), 240, 1e-3f);
    // The high control was still fading out when it was blended to again, yet it ends up in the
    // config once, not twice.
    EXPECT_EQ(pConfig->GetControlCount(), 1);
}

TEST_F(AnimationMixerTest, ABoneIsPlacedInTheWorldUnderItsEntitysPositionTurnAndPose)
{
    // At rest the hand is 30 to the model's left and 140 up; "Wave" at its end has turned it a
    // quarter to the left.
    const struct
    {
        const char* what;
        float position[3];
        float yaw;
        bool waving;
        glm::vec3 place;
        glm::vec3 forward; // where the bone's own forward points in the world
    } cases[] = {
        {"at the origin at rest", {0, 0, 0}, 0, false, {0, 30, 140}, {1, 0, 0}},
        {"moved", {1000, 500, 20}, 0, false, {1000, 530, 160}, {1, 0, 0}},
        {"moved and turned left", {1000, 500, 20}, 90, false, {970, 500, 160}, {0, 1, 0}},
        {"turned around", {0, 0, 0}, 180, false, {0, -30, 140}, {-1, 0, 0}},
        {"waving", {1000, 500, 20}, 0, true, {1000, 530, 160}, {0, 1, 0}},
        {"waving, turned left", {1000, 500, 20}, 90, true, {970, 500, 160}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VisBaseEntity_cl* pEntity =
            VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", c.position, "Walker.model");
        pEntity->SetOrientation(c.yaw, 0, 0);
        VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
        if (c.waving) {
            pConfig->AddControl(HeldAt("Wave", 1.0f));
            pEntity->SetAnimConfig(pConfig.GetPtr());
        }
        // A step of no time runs the animation update without moving anything on.
        VisEntityManager::Instance().AdvanceAnimations(0.0f);

        // A starting value that matches no expected place, so an output left unwritten fails the
        // distance check.
        glm::vec3 place(-1);
        glm::quat turn;
        ASSERT_TRUE(pEntity->GetBoneWorldTransform(WALKER_HAND, place, turn));
        EXPECT_NEAR(glm::distance(place, c.place), 0.0f, 1e-2f)
            << "(" << place.x << ", " << place.y << ", " << place.z << ")";
        const glm::vec3 forward = turn * glm::vec3(1, 0, 0);
        EXPECT_NEAR(glm::distance(forward, c.forward), 0.0f, 1e-4f)
            << "(" << forward.x << ", " << forward.y << ", " << forward.z << ")";
        pEntity->Remove();
    }
}

TEST_F(AnimationMixerTest, ANodeTheModelLacksIsNoBone)
{
    const float at[3] = {0, 0, 0};
    VisBaseEntity_cl* pEntity =
        VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at, "Walker.model");
    glm::vec3 place(7);
    glm::quat turn(1, 0, 0, 0);
    // The first index outside either end of the node list: -1 and the node count.
    for (int iBone : {-1, int(m_pModel->GetNodes().size())})
        EXPECT_FALSE(pEntity->GetBoneWorldTransform(iBone, place, turn)) << iBone;
    // A failed lookup leaves the caller's place as it was.
    EXPECT_EQ(place, glm::vec3(7));
    VisBaseEntity_cl* pBare = VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at, nullptr);
    // Without a model even index 0 names no bone.
    EXPECT_FALSE(pBare->GetBoneWorldTransform(0, place, turn));
}

TEST_F(AnimationMixerTest, TheRootsMotionOverTheFramesAddsUpToTheSequencesDisplacement)
{
    // "Walk" carries the root 100 forward per second and bobs it 10 up and down.
    const struct
    {
        // The expected distance is speed * step * frames * 100: 25 frames of 0.1 make 2.5 seconds
        // and 250 units. Most rows run past the sequence's end, so the root's jump back to its
        // start at a wrap must not be counted as motion.
        float speed, step;
        int frames;
        float forward;
    } cases[] = {
        {1, 0.1f, 10, 100},      {1, 0.1f, 25, 250},  {1, 0.3f, 7, 210},
        {1, 1.0f / 60, 90, 150}, {2, 0.05f, 30, 300}, {-1, 0.1f, 15, -150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << ", " << c.frames << " frames of " << c.step);
        VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
        // Naming the root as the motion node turns its forward travel into a delta and takes it
        // out of the pose.
        pConfig->SetMotionNode(m_pModel->GetRootNode());
        pConfig->AddControl(Control("Walk", VisVertexAnimControl_cl::FLAG_LOOP, c.speed));
        glm::vec3 sum(0.0f);
        std::vector<glm::mat4> worlds;
        for (int i = 0; i < c.frames; ++i) {
            pConfig->Advance(c.step);
            // The delta covers just the latest Advance, so it has to be collected once per frame.
            sum += pConfig->GetMotionDelta();
            // The pose keeps the root over the entity's origin; the bob stays in it.
            pConfig->ComputeNodeWorlds(*m_pModel, worlds);
            ASSERT_NEAR(worlds[WALKER_ROOT][3].x, 0.0f, 1e-3f) << "frame " << i;
        }
        EXPECT_NEAR(sum.x, c.forward, 1e-2f);
        EXPECT_NEAR(sum.y, 0.0f, 1e-3f);
        // The bob belongs to the pose, so the motion has exactly no height, not merely a sum that
        // cancels out.
        EXPECT_EQ(sum.z, 0.0f);
    }
}

TEST_F(AnimationMixerTest, WithoutAMotionNodeTheRootWalksOffInThePoseAndThereIsNoMotion)
{
    VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
    pConfig->AddControl(Control("Walk", VisVertexAnimControl_cl::FLAG_LOOP));
    pConfig->Advance(0.5f);
    EXPECT_EQ(pConfig->GetMotionDelta(), glm::vec3(0.0f));
    std::vector<glm::mat4> worlds;
    pConfig->ComputeNodeWorlds(*m_pModel, worlds);
    // Half a second at 100 units per second leaves the root 50 forward in the pose itself, the
    // travel that a motion node would have taken out.
    EXPECT_NEAR(worlds[WALKER_ROOT][3].x, 50.0f, 1e-3f);
}

} // namespace
