// Named animations of a model file as its sequences, the controls that play them on an entity,
// and the frame that advances them, headless too.
#include "GltfDocument.h"
#include "support/SceneTestSupport.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisVertexAnimControl_cl.h"
#include "engine/core/VisionApp_cl.h"
#include "support/TempDir.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// A door frame with a leaf one metre to its left (glTF +x) that turns a quarter about the up axis
// in 1.5 s ("open"), and a handle that jumps half a metre up at 1 s ("step").
GltfDocument Door()
{
    // The order of the calls fixes the numbers that the tests use. Accessors: 0 and 1 are the
    // box's positions and indices, 2 and 3 the times and turns of "open", 4 and 5 the times and
    // lifts of "step". Animation 0 is "open" and animation 1 is "step".
    GltfDocument doc;
    const int box = doc.AddMesh(Box({0, 0, 0}, {1, 2, 0.1f}));
    // Children are given by index before they exist, so the nodes must be added as frame 0, leaf
    // 1, handle 2.
    doc.Add("nodes", {{"name", "frame"}, {"mesh", box}, {"children", {1}}});
    doc.Add("nodes", {{"name", "leaf"}, {"mesh", box}, {"translation", {1, 0, 0}}, {"children", {2}}});
    doc.Add("nodes", {{"name", "handle"}, {"mesh", box}});
    // A quaternion (x, y, z, w) holds the sine and cosine of half the angle, so (0, s, 0, s) is 90
    // degrees about y, half of it being 45.
    const float s = std::sqrt(0.5f);
    const int times = doc.AddAccessor(std::vector<float>{0.0f, 1.5f}, kFloat, "SCALAR");
    const int turns = doc.AddAccessor(std::vector<glm::vec4>{{0, 0, 0, 1}, {0, s, 0, s}}, kFloat, "VEC4");
    doc.Add("animations",
            {{"name", "open"},
             {"samplers", {{{"input", times}, {"output", turns}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}});
    const int stepTimes = doc.AddAccessor(std::vector<float>{0.0f, 1.0f}, kFloat, "SCALAR");
    const int lifts = doc.AddAccessor(std::vector<glm::vec3>{{0, 0, 0}, {0, 0.5f, 0}}, kFloat, "VEC3");
    doc.Add("animations",
            {{"name", "step"},
             {"samplers", {{{"input", stepTimes}, {"output", lifts}, {"interpolation", "STEP"}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "translation"}}}}}}});
    return doc;
}

// glm matrices are stored by column, and the fourth column is the translation.
glm::vec3 Origin(const glm::mat4& world)
{
    return glm::vec3(world[3]);
}

// The tolerance is a hundredth of a model unit. A model unit is a centimetre here, since one glTF
// metre becomes 100.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* szWhat)
{
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-2f)
        << szWhat << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// Gives each test its own data directory for the model files it writes, and empties the model
// cache afterwards.
class ModelAnimationTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        // The tests reuse file names such as "Door.model", so a model left in the cache could
        // answer for the next test's file. The purge comes last because it keeps models that
        // something still holds.
        VisModel_cl::PurgeUnusedModels();
    }
    VisModel_cl* Load(const std::string& sFile, const std::string& contents)
    {
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before it is loaded.
        std::ofstream(m_dir / sFile, std::ios::binary) << contents;
        return VisModel_cl::LoadModelFile(sFile.c_str());
    }
    // The nodes' model transforms with one control of the sequence at the time.
    static std::vector<glm::mat4> PoseAt(VisModel_cl& model, const char* szSequence, float fTime)
    {
        VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
        auto* pControl = new VisVertexAnimControl_cl(model, *model.GetSequence(szSequence), 0, 1.0f, 1.0f);
        // The time is set directly and not reached by advancing, so the pose depends on nothing
        // but the arguments. The sequence must exist, as GetSequence's result is dereferenced
        // above.
        pControl->SetCurrentSequenceTime(fTime);
        pConfig->AddControl(pControl);
        std::vector<glm::mat4> worlds;
        pConfig->ComputeNodeWorlds(model, worlds);
        return worlds;
    }

    TempDir m_dir;
};

TEST_F(ModelAnimationTest, NamedAnimationsAreSequencesWithTheirLengths)
{
    VisModel_cl* pModel = Load("Door.model", Door().Json());
    ASSERT_FALSE(pModel->IsPlaceholder());
    ASSERT_EQ(pModel->GetSequences().size(), 2u);
    // The lookup ignores case, while GetName keeps the file's own spelling.
    const VisAnimSequence_cl* pOpen = pModel->GetSequence("OPEN");
    ASSERT_NE(pOpen, nullptr);
    EXPECT_EQ(pOpen->GetName(), "open");
    // The length is the time of the last key: 1.5 s for "open" and 1 s for "step".
    EXPECT_FLOAT_EQ(pOpen->GetLength(), 1.5f);
    EXPECT_FLOAT_EQ(pModel->GetSequence("step")->GetLength(), 1.0f);
    EXPECT_EQ(pModel->GetSequence("close"), nullptr);
    EXPECT_EQ(pModel->GetSequence(nullptr), nullptr);
    // The flag belongs to nodes that a channel targets. The frame has no channel of its own, and
    // the leaf is turned by "open".
    EXPECT_FALSE(pModel->GetNodes()[0].animated);
    EXPECT_TRUE(pModel->GetNodes()[1].animated);
    EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 0);
}

TEST_F(ModelAnimationTest, APoseMovesTheAnimatedNodesAndTheirChildrenInTheModelFrame)
{
    VisModel_cl* pModel = Load("Door.model", Door().Json());
    const std::vector<VisModel_cl::Node>& nodes = pModel->GetNodes();

    // The first key of "open" is no turn at all, so the pose at time 0 must equal the transforms
    // the nodes were loaded with.
    const std::vector<glm::mat4> closed = PoseAt(*pModel, "open", 0.0f);
    for (size_t i = 0; i < nodes.size(); ++i)
        ExpectNear(Origin(closed[i]), Origin(nodes[i].world), nodes[i].name.c_str());

    // The leaf's far edge: glTF x (model y) 1 m from the hinge, turned a quarter about up (model z)
    // it points along glTF -z, which is model -x.
    const glm::vec4 edge(0, 100, 0, 1);
    // The leaf's origin is 100 to the left of the frame's, so the closed edge lies at 100 + 100 =
    // 200.
    ExpectNear(glm::vec3(closed[1] * edge), {0, 200, 0}, "closed edge");
    ExpectNear(glm::vec3(PoseAt(*pModel, "open", 1.5f)[1] * edge), {-100, 100, 0}, "open edge");
    // Half the time is half the angle, 45 degrees, which puts the edge at about (-70.7, 170.7, 0).
    // Mixing whole matrices linearly would give (-50, 150, 0), so this point tells a true rotation
    // between keys from such a mix.
    const glm::vec3 half = glm::vec3(PoseAt(*pModel, "open", 0.75f)[1] * edge);
    ExpectNear(half,
               {-100.0f * std::sin(glm::pi<float>() / 4), 100 + 100.0f * std::cos(glm::pi<float>() / 4), 0},
               "half-open edge");
    // The handle is the leaf's child and goes round with it.
    ExpectNear(Origin(PoseAt(*pModel, "open", 1.5f)[2]), {0, 100, 0}, "handle");
}

TEST_F(ModelAnimationTest, StepKeysHoldUntilTheNextKeyAndTimesBeyondTheKeysHoldTheEnds)
{
    VisModel_cl* pModel = Load("Door.model", Door().Json());
    // At 0.99 s the first key still holds, and at exactly 1 s the second takes over: half a metre,
    // 50 model units. A time of 5 s lies beyond the last key and keeps that height.
    const struct
    {
        float time, height;
    } cases[] = {{0.0f, 0.0f}, {0.99f, 0.0f}, {1.0f, 50.0f}, {5.0f, 50.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Origin(PoseAt(*pModel, "step", c.time)[2]).z, c.height, 1e-3f) << c.time;
}

TEST_F(ModelAnimationTest, ANodeScaledFlatIsPosedWithFiniteTransforms)
{
    GltfDocument doc = Door();
    // A scale of 0 makes the handle's matrix singular. Dividing by the scale or inverting the
    // matrix on the way to the pose would bring infinities or NaN into the result.
    doc["nodes"][2]["scale"] = {0, 0, 0};
    const int times = doc.AddAccessor(std::vector<float>{0.0f, 1.0f}, kFloat, "SCALAR");
    const int moves = doc.AddAccessor(std::vector<glm::vec3>{{0, 0, 0}, {0, 1, 0}}, kFloat, "VEC3");
    doc.Add("animations",
            {{"name", "lift"},
             {"samplers", {{{"input", times}, {"output", moves}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "translation"}}}}}}});
    VisModel_cl* pModel = Load("Flat.model", doc.Json());
    for (const glm::mat4& world : PoseAt(*pModel, "lift", 0.5f))
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_TRUE(std::isfinite(world[c][r]));
}

TEST_F(ModelAnimationTest, ABadAnimationIsLeftOutWithAWarningAndTheModelStillLoads)
{
    // Each case breaks "open" alone. Output 1 is the box's index accessor, so its type is wrong
    // for turns. A count of 1 on accessor 3 leaves one turn for two times, and a count of 400 on
    // accessor 2 asks for 1600 bytes where the keys hold 8.
    const struct
    {
        const char* what;
        std::function<void(GltfDocument&)> spoil;
    } cases[] = {
        {"node out of range",
         [](GltfDocument& d) { d["animations"][0]["channels"][0]["target"]["node"] = 9; }},
        {"negative node", [](GltfDocument& d) { d["animations"][0]["channels"][0]["target"]["node"] = -1; }},
        {"unknown path",
         [](GltfDocument& d) { d["animations"][0]["channels"][0]["target"]["path"] = "colour"; }},
        {"sampler out of range", [](GltfDocument& d) { d["animations"][0]["channels"][0]["sampler"] = 4; }},
        {"input out of range", [](GltfDocument& d) { d["animations"][0]["samplers"][0]["input"] = 99; }},
        {"output out of range", [](GltfDocument& d) { d["animations"][0]["samplers"][0]["output"] = 99; }},
        {"output of the wrong type",
         [](GltfDocument& d) { d["animations"][0]["samplers"][0]["output"] = 1; }},
        {"cubic keys",
         [](GltfDocument& d) { d["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; }},
        {"fewer values than times", [](GltfDocument& d) { d["accessors"][3]["count"] = 1; }},
        {"truncated keys", [](GltfDocument& d) { d["accessors"][2]["count"] = 400; }},
        {"times running back", [](GltfDocument& d) { d["animations"][0]["samplers"][0]["input"] = 6; }},
        {"a turn that is not a number",
         [](GltfDocument& d) { d["animations"][0]["samplers"][0]["output"] = 7; }},
        {"a turn of length 0", [](GltfDocument& d) { d["animations"][0]["samplers"][0]["output"] = 8; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GltfDocument doc = Door();
        // Accessor 6: times 1.5 then 0, for the case that runs back.
        doc.AddAccessor(std::vector<float>{1.5f, 0.0f}, kFloat, "SCALAR");
        // Accessors 7 and 8: turns for the open keys, one not a number, one of length 0.
        doc.AddAccessor(std::vector<glm::vec4>{{0, 0, 0, 1}, {0, std::nanf(""), 0, 1}}, kFloat, "VEC4");
        doc.AddAccessor(std::vector<glm::vec4>{{0, 0, 0, 1}, {0, 0, 0, 0}}, kFloat, "VEC4");
        // The spare accessors 6 to 8 are in every case's document and are harmless until a case
        // points a sampler at one, so the numbers used in the table hold.
        c.spoil(doc);
        VisModel_cl::PurgeUnusedModels();
        m_log.Clear();
        // The case's position in the table gives each file a name of its own, "Bad0.model"
        // onwards, so no case is answered by a model loaded for another.
        VisModel_cl* pModel = Load(std::string("Bad") + std::to_string(&c - cases) + ".model", doc.Json());
        EXPECT_FALSE(pModel->IsPlaceholder());
        EXPECT_EQ(pModel->GetSequence("open"), nullptr);
        // The loss is limited to the spoiled animation; its neighbour "step" must survive.
        EXPECT_NE(pModel->GetSequence("step"), nullptr);
        // Both counts are needed: together they say that there was one warning and that it came
        // from loading the model file.
        EXPECT_EQ(m_log.CountStartingWith(VMessageLevel::Warning, "Model file"), 1);
        EXPECT_EQ(m_log.Count(VMessageLevel::Warning), 1);
    }
}

// Adds a control of the 1.5 s sequence "open", which starts out playing at time 0.
class AnimControlTest : public ModelAnimationTest
{
protected:
    void SetUp() override
    {
        ModelAnimationTest::SetUp();
        m_pModel = Load("Door.model", Door().Json());
        m_pControl = new VisVertexAnimControl_cl(*m_pModel, *m_pModel->GetSequence("open"), 0, 1.0f, 1.0f);
    }

    VisModel_cl* m_pModel = nullptr;
    // Held by the fixture, so the control can still be read after it has also been given to an
    // entity's config.
    VSmartPtr<VisVertexAnimControl_cl> m_pControl;
};

// Forwards at speed 2, 0.25 s gives time 0.5, a third of 1.5; a further 0.5 s adds 1.0 and lands
// on the end, which stops the control. Backwards from 1.5 at speed -1, one second gives 0.5, and
// the next would pass 0 and is held there.
TEST_F(AnimControlTest, TimeGoesBySpeedAndStopsAtTheEndItPlaysTowards)
{
    VisVertexAnimControl_cl& control = *m_pControl;
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_FLOAT_EQ(control.GetSequenceLength(), 1.5f);
    EXPECT_FLOAT_EQ(control.GetWeight(), 1.0f);
    control.SetSpeed(2.0f);
    control.Advance(0.25f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 0.5f);
    EXPECT_NEAR(control.GetCurrentSequencePosition(), 1.0f / 3.0f, 1e-6f);
    control.Advance(0.5f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 1.5f);
    EXPECT_FALSE(control.IsPlaying());
    // A control that stopped at its end ignores further time.
    control.Advance(0.5f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 1.5f);

    control.SetSpeed(-1.0f);
    // Reaching the end stopped the control, so it is set playing again before time is expected to
    // move, this time towards 0.
    control.Play();
    control.Advance(1.0f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 0.5f);
    EXPECT_TRUE(control.IsPlaying());
    control.Advance(1.0f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 0.0f);
    EXPECT_FALSE(control.IsPlaying());
}

TEST_F(AnimControlTest, AStoppedControlHoldsItsTimeAndPlaysOnFromThere)
{
    VisVertexAnimControl_cl& control = *m_pControl;
    control.Advance(0.5f);
    control.Stop();
    control.Advance(0.5f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 0.5f);
    control.Play();
    control.Advance(0.25f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 0.75f);

    // A speed of 0 plays on the spot; a time set is held within the sequence.
    control.SetSpeed(0.0f);
    control.Advance(1.0f);
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 0.75f);
    control.SetCurrentSequenceTime(9.0f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 1.5f);
    control.SetCurrentSequenceTime(-1.0f);
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 0.0f);
    // NaN compares false with both ends, so a plain clamp would let it through and every later
    // time would be NaN as well.
    control.SetCurrentSequenceTime(std::nanf(""));
    EXPECT_FLOAT_EQ(control.GetCurrentSequenceTime(), 0.0f);
}

TEST_F(AnimControlTest, ASequenceWithoutLengthStopsAtOnceAndHasPositionZero)
{
    // A single key at time 0 gives a sequence of length 0. Its position as time over length would
    // be 0/0, so 0 is the defined answer, and the first advance finds the end already reached.
    GltfDocument doc = Door();
    const int zero = doc.AddAccessor(std::vector<float>{0.0f}, kFloat, "SCALAR");
    const int turn = doc.AddAccessor(std::vector<glm::vec4>{{0, 0, 0, 1}}, kFloat, "VEC4");
    doc.Add("animations",
            {{"name", "still"},
             {"samplers", {{{"input", zero}, {"output", turn}}}},
             {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}});
    VisModel_cl* pModel = Load("Still.model", doc.Json());
    VSmartPtr<VisVertexAnimControl_cl> pControl =
        new VisVertexAnimControl_cl(*pModel, *pModel->GetSequence("still"), 0, 1.0f, 1.0f);
    pControl->Advance(0.1f);
    EXPECT_FALSE(pControl->IsPlaying());
    EXPECT_FLOAT_EQ(pControl->GetCurrentSequencePosition(), 0.0f);
}

TEST_F(AnimControlTest, AFrameOfTheEngineAdvancesEveryEntitysControlsHeadless)
{
    VisionApp_cl app;
    ASSERT_TRUE(app.InitEngine());
    const float at[3] = {0, 0, 0};
    VisBaseEntity_cl* pEntity =
        VisEntityManager::Instance().CreateEntity("VisBaseEntity_cl", at, "Door.model");
    VSmartPtr<VisAnimConfig_cl> pConfig = new VisAnimConfig_cl;
    // The config gets the very control that the fixture holds, so its time can be read here after
    // the engine has advanced it.
    pConfig->AddControl(m_pControl.GetPtr());
    pEntity->SetAnimConfig(pConfig.GetPtr());
    m_pControl->SetSpeed(0.5f);

    app.Run();
    app.Run();
    // Two frames at speed 0.5 add up to one time difference. The sum uses the last frame's
    // difference for both, so it needs the two frames to be equally long within the tolerance.
    EXPECT_NEAR(m_pControl->GetCurrentSequenceTime(), 2 * 0.5f * VTimer::Instance().GetTimeDifference(),
                1e-6f);
    EXPECT_EQ(pEntity->GetAnimConfig(), pConfig.GetPtr());
    VisEntityManager::Instance().RemoveEntity(pEntity);
    app.DeInitEngine();
}

} // namespace
