// The rain box: drops fill it or start at its top, wrap back into it, follow a teleported camera,
// and a box or a count of no size never gives a drop without a place.
#include "engine/base/VRandom.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/RainPGroup_cl.h"
#include "support/HeadlessDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float TOP = 300.0f; // new drops start this far above the box

// The groups place their drops around the main camera, which is shared state. It is put back to
// the origin both before and after each test, so neither this fixture nor the next one inherits a
// walked or teleported camera.
class RainParticles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VRandom::Seed(77);
        MoveCamera(0, 0, 0);
    }
    void TearDown() override { MoveCamera(0, 0, 0); }

    static void MoveCamera(float x, float y, float z)
    {
        VisRenderContext_cl::GetMainRenderContext().SetCameraPosition(x, y, z);
    }

    static bool IsFinite(const RainParticle& p)
    {
        return std::isfinite(p.m_vPosition[0]) && std::isfinite(p.m_vPosition[1]) &&
               std::isfinite(p.m_vPosition[2]);
    }

    // Checks the living drops against the group's current box, so it has to be called after the
    // update that moved the box with the camera. A failed ASSERT leaves just this helper; the
    // calling test is marked as failed but goes on.
    static void ExpectInsideBox(const RainPGroup_cl& rain)
    {
        const VisBoundingBox& box = rain.GetBox();
        for (const RainParticle& p : rain.GetParticles()) {
            if (!p.m_bValid)
                continue;
            ASSERT_GE(p.m_vPosition[0], box.min[0]);
            ASSERT_LE(p.m_vPosition[0], box.max[0]);
            ASSERT_GE(p.m_vPosition[1], box.min[1]);
            ASSERT_LE(p.m_vPosition[1], box.max[1]);
            ASSERT_GE(p.m_vPosition[2], box.min[2]);
            // The upper limit alone is widened, because new drops wait up to TOP above the box
            // before they fall into it.
            ASSERT_LE(p.m_vPosition[2], box.max[2] + TOP);
        }
    }

    // Stays empty, so no drop is moved or lost because of a dry volume.
    RainPGroup_cl::ExclusionList m_noVolumes;
};

TEST_F(RainParticles, RaisingTheIntensityFromZeroToOneFillsTheWholeBoxAtOnce)
{
    RainPGroup_cl rain(1000, 800.0f);
    // A new group has its capacity but no living drops until an intensity is set.
    EXPECT_EQ(rain.GetActiveCount(), 0);
    rain.SetIntensity(1.0f);
    EXPECT_EQ(rain.GetActiveCount(), 1000);
    EXPECT_EQ(rain.GetHighestIndex(), 999);
    int below = 0;
    for (const RainParticle& p : rain.GetParticles()) {
        ASSERT_TRUE(p.m_bValid);
        // The comparison adds 1 for each drop under the camera's height. An even spread would put
        // about half of the 1000 there, and asking for more than 300 leaves room for chance, while
        // drops stacked at the top would give 0.
        below += p.m_vPosition[2] < 0.0f;
    }
    // Spread through the box, not stacked at its top.
    EXPECT_GT(below, 300);
    ExpectInsideBox(rain);
}

TEST_F(RainParticles, AFewNewDropsStartAboveTheBox)
{
    RainPGroup_cl rain(1000, 800.0f);
    // 1000 x 0.01 gives 10 drops. A small rise like this must not fill the box at once as the jump
    // from 0 to 1 does, or drops would pop up in mid-air.
    rain.SetIntensity(0.01f);
    ASSERT_EQ(rain.GetActiveCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(rain.GetParticles()[i].m_vPosition[2], rain.GetBox().max[2] + TOP);
}

TEST_F(RainParticles, DropsFallAndStreakAlongTheirVelocity)
{
    const float wind[3] = {50, -20, 0};
    RainPGroup_cl rain(200, 800.0f, wind);
    rain.SetIntensity(1.0f);
    // No update has run yet, so these are the values a drop is created with. For x the sum is 120,
    // for y it is -20.
    for (const RainParticle& p : rain.GetParticles()) {
        // Sideways: the wind at creation, the wind now and one drift of 20 for every drop.
        EXPECT_FLOAT_EQ(p.m_vVelocity[0], 50.0f + 50.0f + 20.0f);
        EXPECT_FLOAT_EQ(p.m_vVelocity[1], -20.0f - 20.0f + 20.0f);
        // 600 units per second, give or take 50.
        EXPECT_LE(p.m_vVelocity[2], -550.0f);
        EXPECT_GE(p.m_vVelocity[2], -650.0f);
        // The streak is a twentieth of the velocity: a drop falling at 600 is drawn 30 units long
        // downwards.
        EXPECT_FLOAT_EQ(p.m_vStretch[2], p.m_vVelocity[2] * 0.05f);
        EXPECT_GE(p.m_fSize, 1.5f);
        EXPECT_LE(p.m_fSize, 2.0f);
    }
}

TEST_F(RainParticles, PositionsWrapInsideTheBoxWhileTheCameraWalks)
{
    const float wind[3] = {400, -300, 0};
    RainPGroup_cl rain(2000, 800.0f, wind);
    rain.SetIntensity(1.0f);
    // Ten seconds of walking take the camera 2995 units along x, more than three box widths. At 5
    // units a frame no step is large enough to count as a jump, so the drops stay in the box by
    // wrapping alone.
    for (int frame = 0; frame < 600; ++frame) {
        MoveCamera(frame * 5.0f, frame * -3.0f, frame * 1.0f);
        rain.Update(FRAME, m_noVolumes);
        ExpectInsideBox(rain);
    }
}

TEST_F(RainParticles, ACameraJumpTakesEveryDropAlongAndASmallStepDoesNot)
{
    struct Case
    {
        float step;
        bool moved;
    };
    // The box is 800 wide. A step of 5000 leaves it altogether and carries the drops along, while
    // after a step of 300 the old and new boxes still overlap.
    for (const Case& c : {Case{5000.0f, true}, Case{300.0f, false}}) {
        // The camera goes back first, so that the group of the second case is also made around the
        // origin.
        MoveCamera(0, 0, 0);
        RainPGroup_cl rain(100, 800.0f);
        rain.SetIntensity(1.0f);
        // A copy, because the update changes the group's own drops in place.
        const std::vector<RainParticle> before = rain.GetParticles();
        MoveCamera(c.step, 0, 0);
        // With no time passing the drops neither fall nor drift, so a change of position can come
        // just from the camera's step.
        rain.Update(0.0f, m_noVolumes);
        const float expected = c.moved ? c.step : 0.0f;
        for (size_t i = 0; i < before.size(); ++i) {
            // After a small step only the drops left behind the box wrap; the rest stay put.
            const bool bWrapped = !c.moved && before[i].m_vPosition[0] < rain.GetBox().min[0];
            if (!bWrapped) {
                EXPECT_NEAR(rain.GetParticles()[i].m_vPosition[0], before[i].m_vPosition[0] + expected, 0.01f)
                    << "step " << c.step;
            }
            EXPECT_FLOAT_EQ(rain.GetParticles()[i].m_vPosition[2], before[i].m_vPosition[2]);
        }
    }
}

TEST_F(RainParticles, ABoxOfNoUsableSizeGivesNoNaNPositions)
{
    // Wrapping by a size of 0, NaN or infinity can turn a position into NaN, and a NaN would then
    // stay in the drop for good.
    for (float size :
         {0.0f, -100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const float wind[3] = {100, 100, 0};
        RainPGroup_cl rain(50, size, wind);
        rain.SetIntensity(1.0f);
        for (int frame = 0; frame < 30; ++frame) {
            // The camera moves each frame so that the box keeps shifting and the wrapping is
            // really put to work.
            MoveCamera(frame * 10.0f, 0, 0);
            rain.Update(FRAME, m_noVolumes);
        }
        for (const RainParticle& p : rain.GetParticles())
            ASSERT_TRUE(!p.m_bValid || IsFinite(p)) << "box size " << size;
    }
}

TEST_F(RainParticles, AnEmptyGroupDrawsNothing)
{
    // A negative capacity counts as 0, and neither full intensity nor an update may then touch a
    // drop.
    for (int capacity : {0, -5}) {
        RainPGroup_cl rain(capacity, 800.0f);
        rain.SetIntensity(1.0f);
        rain.Update(FRAME, m_noVolumes);
        EXPECT_EQ(rain.GetCapacity(), 0);
        EXPECT_EQ(rain.GetDrawCount(), 0);
    }
}

TEST_F(RainParticles, IntensityIsClampedAndNaNMeansNoRain)
{
    struct Case
    {
        float intensity;
        int active;
    };
    // Intensities are held between 0 and 1, so 3 gives the full 100 drops. NaN needs its own care:
    // comparisons with it are false, so a plain clamp can let it through.
    for (const Case& c : {Case{-1.0f, 0}, Case{0.5f, 50}, Case{3.0f, 100},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        RainPGroup_cl rain(100, 800.0f);
        rain.SetIntensity(c.intensity);
        EXPECT_EQ(rain.GetActiveCount(), c.active) << c.intensity;
    }
}

TEST_F(RainParticles, LoweringTheIntensityLetsTheDropsDieAsTheyLeaveUntilNothingIsDrawn)
{
    RainPGroup_cl rain(500, 800.0f);
    rain.SetIntensity(1.0f);
    rain.Update(FRAME, m_noVolumes);
    // With drops alive the group reports -1 and not their number, so this value must not be read
    // as a plain count.
    EXPECT_EQ(rain.GetDrawCount(), -1);
    // Lowering the intensity does not take the falling drops away; they die one by one as they
    // leave the box.
    rain.SetIntensity(0.0f);
    // Long enough for every drop to fall through the box and its top margin.
    for (int frame = 0; frame < 240; ++frame)
        rain.Update(FRAME, m_noVolumes);
    EXPECT_EQ(rain.GetHighestIndex(), -1);
    // One more update runs before the draw count is checked, so that it is worked out with no
    // living drop left.
    rain.Update(FRAME, m_noVolumes);
    EXPECT_EQ(rain.GetDrawCount(), 0);
}

TEST_F(RainParticles, TheLivingDropsAreDrawnAsAlphaBlendedStreaksOfTheRainPicture)
{
    RainPGroup_cl rain(300, 800.0f);
    rain.SetIntensity(0.5f);
    rain.Update(FRAME, m_noVolumes);
    // Records of earlier drawing would spoil the count of 1 below and the use of the last record.
    Headless().ClearDrawRecords();
    // The test hands the group to nobody: a group that exists is drawn with the scene.
    VBackend::Current().RenderScene();
    ASSERT_EQ(CountDrawRecords(VDrawRecord::Kind::ParticleGroup), 1);
    const VDrawRecord& drawn = Headless().GetDrawRecords().back();
    // Half of the 300 places hold a drop, and just those 150 may reach the backend.
    EXPECT_EQ(drawn.m_iCount, 150);
    ASSERT_NE(drawn.m_pTexture, nullptr);
    EXPECT_EQ(drawn.m_pTexture->GetName(), RainPGroup_cl::TEXTURE);
    EXPECT_EQ(drawn.m_state.m_eTransparency, VIS_TransparencyType::Alpha);
    EXPECT_TRUE(rain.IsStretched());
    // Must come last, as drawn refers to an entry of the list that is emptied here.
    Headless().ClearDrawRecords();
}

} // namespace
