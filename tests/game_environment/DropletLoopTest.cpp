// The droplet loop's states and drawing per frame, its drying, and the wipers' sweep.
#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisRenderContext_cl.h"
#include "game/environment/VRainDropletsRenderLoop.h"
#include "game/environment/VWiper.h"
#include "support/HeadlessDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Kind = VDrawRecord::Kind;

int Count(Kind kind)
{
    return CountDrawRecords(kind);
}

// Every test drives one droplet loop through a render context at fixed time steps, then reads what
// was drawn from the headless draw records and the state from the loop's own fields.
class DropletLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed makes the random droplets the same in each run.
        VRandom::Seed(5);
        m_spContext = new VisRenderContext_cl;
        m_pLoop = new VRainDropletsRenderLoop(WIDTH, HEIGHT);
        m_spContext->SetRenderLoop(m_pLoop); // the context holds the loop
    }
    void TearDown() override
    {
        // The timer is a singleton, so a fixed step left in it would carry over into the next
        // test.
        VTimer::Instance().Reset();
        Headless().ClearDrawRecords();
    }

    // One rendered frame of dt seconds; the records are that frame's alone.
    void Frame(float dt)
    {
        // The step has to be set before Update takes it up, and the old records have to go before
        // Execute adds new ones.
        VTimer::Instance().SetFixedStep(dt);
        VTimer::Instance().Update();
        Headless().ClearDrawRecords();
        m_spContext->Execute();
    }

    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;
    // A plain pointer to a loop the context holds: it is good only until the context is given
    // another loop or none.
    VRainDropletsRenderLoop* m_pLoop = nullptr;
    VSmartPtr<VisRenderContext_cl> m_spContext;
};

TEST_F(DropletLoop, StartsIdleAndClearsItsTargetToTheFlatNormalOnce)
{
    Frame(1.0f / 60.0f);
    ASSERT_EQ(Count(Kind::Clear), 1);
    EXPECT_EQ(Headless().GetDrawRecords()[0].m_color, VColorRef(128, 128, 255, 255));
    EXPECT_EQ(Headless().GetDrawRecords()[0].m_pTarget, m_spContext.GetPtr());
    EXPECT_EQ(m_pLoop->m_iState, VRainDropletsRenderLoop::STATE_IDLE);
    Frame(1.0f / 60.0f);
    // The clear is asked for once, not once per frame. An idle loop then leaves its target alone.
    EXPECT_EQ(Count(Kind::Clear), 0);
    EXPECT_EQ(Count(Kind::TexturedQuad) + Count(Kind::SolidQuad) + Count(Kind::Triangle), 0);
}

TEST_F(DropletLoop, FullRainDrawsItsRateInDropletsAndTwiceAsManyErasingSpots)
{
    m_pLoop->m_fArrivalRate = 2000.0f;
    m_pLoop->m_iState = VRainDropletsRenderLoop::STATE_RAINING;
    Frame(1.0f / 50.0f);
    // 2000 droplets per second x 1/50 s = 40 droplets, one textured quad each; the erasing spots
    // are solid quads, 2 x 40 = 80.
    EXPECT_EQ(Count(Kind::TexturedQuad), 40);
    EXPECT_EQ(Count(Kind::SolidQuad), 80);
    for (const VDrawRecord& r : Headless().GetDrawRecords()) {
        if (r.m_eKind != Kind::TexturedQuad && r.m_eKind != Kind::SolidQuad)
            continue;
        const float size = r.m_vPos[2] - r.m_vPos[0];
        // A quad's side is 2 to 3 times 0.3 % of the target's width: 1024 x 0.003 = 3.072, so
        // 6.144 to 9.216 px. The margin takes up float rounding.
        EXPECT_GE(size, 2.0f * WIDTH * 0.003f - 1e-3f);
        EXPECT_LE(size, 3.0f * WIDTH * 0.003f + 1e-3f);
        EXPECT_NEAR(r.m_vPos[3] - r.m_vPos[1], size, 1e-3f);
        EXPECT_GE(r.m_vPos[0], 0.0f);
        EXPECT_LE(r.m_vPos[1], float(HEIGHT));
        EXPECT_EQ(r.m_state.m_eTransparency, VIS_TransparencyType::Alpha);
    }
    EXPECT_EQ(m_pLoop->m_iState, VRainDropletsRenderLoop::STATE_RAINING);
}

TEST_F(DropletLoop, ASlowRateFlipsBetweenRainingAndDrying)
{
    // 30 per second at 60 frames per second is half a droplet a frame. The fraction carries over,
    // so a droplet falls on every second frame, and a frame without one switches the loop to
    // drying.
    m_pLoop->m_fArrivalRate = 30.0f;
    int iRaining = 0, iDrying = 0;
    for (int i = 0; i < 60; ++i) {
        m_pLoop->m_iState = VRainDropletsRenderLoop::STATE_RAINING; // as the rain sets it each frame
        Frame(1.0f / 60.0f);
        const int n = Count(Kind::TexturedQuad);
        ASSERT_LE(n, 1);
        (m_pLoop->m_iState == VRainDropletsRenderLoop::STATE_RAINING ? iRaining : iDrying)++;
        EXPECT_EQ(n == 0, m_pLoop->m_iState == VRainDropletsRenderLoop::STATE_DRYING);
    }
    EXPECT_EQ(iRaining, 30);
    EXPECT_EQ(iDrying, 30);
}

TEST_F(DropletLoop, AfterTheRainTheGlassDriesInSixtyEightSecondsAndIsReset)
{
    m_pLoop->m_fArrivalRate = 0.0f;
    m_pLoop->m_iState = VRainDropletsRenderLoop::STATE_RAINING;
    Frame(0.02f); // no droplet: drying starts
    ASSERT_EQ(m_pLoop->m_iState, VRainDropletsRenderLoop::STATE_DRYING);
    float fSeconds = 0.0f;
    uint8_t iLastAlpha = 0;
    // The 100 s limit ends the test if the loop never leaves the drying state.
    while (m_pLoop->m_iState == VRainDropletsRenderLoop::STATE_DRYING && fSeconds < 100.0f) {
        Frame(0.02f);
        fSeconds += 0.02f;
        ASSERT_EQ(Count(Kind::Triangle), 2) << "the whole target is veiled each drying frame";
        const uint8_t alpha = Headless().GetDrawRecords().back().m_color.a;
        EXPECT_GE(alpha, iLastAlpha);
        iLastAlpha = alpha;
    }
    // 68 s is 3400 frames of 0.02 s; the tolerance of five frames covers the rounding summed up in
    // fSeconds.
    EXPECT_NEAR(fSeconds, 68.0f, 0.1f);
    EXPECT_EQ(iLastAlpha, 255);
    EXPECT_EQ(m_pLoop->m_iState, VRainDropletsRenderLoop::STATE_IDLE);
    // Back in the idle state, the loop clears its target once more on the next frame.
    Frame(0.02f);
    EXPECT_EQ(Count(Kind::Clear), 1);
}

// The angles are radians and span 2.5; the lengths are pixels from the anchor.
std::unique_ptr<VWiper> MakeWiper(int iAnchorSet, int iStartDirection, float fSpeed)
{
    auto pWiper = std::make_unique<VWiper>();
    pWiper->m_fAnchorX = 500.0f;
    pWiper->m_fAnchorY = 700.0f;
    pWiper->m_fStartLength = 100.0f;
    pWiper->m_fEndLength = 300.0f;
    pWiper->m_fMinAngle = 0.3f;
    pWiper->m_fMaxAngle = 2.8f;
    pWiper->m_iStartDirection = iStartDirection;
    pWiper->m_fSpeed = fSpeed;
    pWiper->m_iAnchorSet = iAnchorSet;
    return pWiper;
}

TEST_F(DropletLoop, AWiperReversesAtItsBoundsHoweverLongTheFrame)
{
    // AddWiper takes the wiper over and hands back a weak handle, which has to be locked before
    // use.
    std::shared_ptr<VWiper> pWiper = m_pLoop->AddWiper(MakeWiper(1, 1, 1.5f)).lock();
    pWiper->Switch(true);
    EXPECT_FLOAT_EQ(pWiper->m_fAngle, 0.3f);
    // At 1.5 rad/s the 5 s frame alone would cover 7.5 rad, three times the 2.5 rad range, so one
    // step may pass both bounds.
    const float frames[] = {0.1f, 5.0f, 0.5f, 30.0f, 1.0f / 60.0f, 2.0f};
    for (float dt : frames) {
        Frame(dt);
        ASSERT_GE(pWiper->m_fAngle, 0.3f);
        ASSERT_LE(pWiper->m_fAngle, 2.8f);
    }
    pWiper->Switch(true);
    Frame(5.0f);
    EXPECT_FLOAT_EQ(pWiper->m_fAngle, 2.8f);
    EXPECT_EQ(pWiper->m_iDirection, -1);
    Frame(5.0f);
    EXPECT_FLOAT_EQ(pWiper->m_fAngle, 0.3f);
    EXPECT_EQ(pWiper->m_iDirection, 1);
}

TEST_F(DropletLoop, TheFirstSweepPaintsNothingThenEachSweepPaintsTheBandBetweenTwoBlades)
{
    std::shared_ptr<VWiper> pWiper = m_pLoop->AddWiper(MakeWiper(1, -1, 1.0f)).lock();
    pWiper->Switch(true);
    // Direction -1 starts at the maximum angle, direction 1 at the minimum.
    EXPECT_FLOAT_EQ(pWiper->m_fAngle, 2.8f);
    Frame(0.1f);
    // A band needs two blade lines. The first sweep has no earlier one and just stores its own.
    EXPECT_EQ(Count(Kind::Triangle), 0);
    // Copied now, because the next frame overwrites the previous line with the new one.
    const float before[2] = {pWiper->m_vPreviousStart[0], pWiper->m_vPreviousStart[1]};
    Frame(0.1f);
    ASSERT_EQ(Count(Kind::Triangle), 2);
    // The blade is radial: its line runs from 100 to 300 px out along the angle.
    const float a = pWiper->m_fAngle;
    // Two frames of 0.1 s at 1 rad/s: 2.8 - 0.2 = 2.6.
    EXPECT_NEAR(a, 2.6f, 1e-5f);
    EXPECT_NEAR(pWiper->m_vPreviousEnd[0], 500.0f + 300.0f * std::cos(a), 1e-3f);
    // The sine is subtracted because y grows downwards on the target.
    EXPECT_NEAR(pWiper->m_vPreviousEnd[1], 700.0f - 300.0f * std::sin(a), 1e-3f);
    const VDrawRecord& first = Headless().GetDrawRecords()[0];
    EXPECT_EQ(first.m_pTexture, nullptr);
    // The band has the colour the target is cleared to, so a wiped area looks like dry glass.
    EXPECT_EQ(first.m_color, VColorRef(128, 128, 255, 255));
    // Elements 4 and 5 are the third corner of the triangle: the inner end of the older blade.
    EXPECT_FLOAT_EQ(first.m_vPos[4], before[0]);
    EXPECT_FLOAT_EQ(first.m_vPos[5], before[1]);
}

TEST_F(DropletLoop, AnUprightBladeStandsAboveItsArm)
{
    std::shared_ptr<VWiper> pWiper = m_pLoop->AddWiper(MakeWiper(0, 1, 0.0f)).lock();
    pWiper->Switch(true);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(pWiper->m_vPreviousEnd[0], pWiper->m_vPreviousStart[0]);
    // With anchor set 0 both ends share one x whatever the angle, and the blade is as tall as
    // m_fEndLength.
    EXPECT_FLOAT_EQ(pWiper->m_vPreviousStart[1] - pWiper->m_vPreviousEnd[1], 300.0f);
    // A wiper without speed stays put and repaints its line.
    Frame(0.1f);
    EXPECT_EQ(Count(Kind::Triangle), 2);
    EXPECT_FLOAT_EQ(pWiper->m_fAngle, 0.3f);
}

TEST_F(DropletLoop, AnInactiveWiperNeitherMovesNorPaints)
{
    std::shared_ptr<VWiper> pWiper = m_pLoop->AddWiper(MakeWiper(1, 1, 1.0f)).lock();
    pWiper->Switch(true);
    pWiper->Switch(false);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(Count(Kind::Triangle), 0);
    EXPECT_FLOAT_EQ(pWiper->m_fAngle, 0.3f);
    // Switching a wiper off does not take it out of the loop.
    EXPECT_EQ(m_pLoop->GetWiperCount(), 1);
}

TEST_F(DropletLoop, AWiperIsFreedOnceWhicheverOfItsHandleAndItsLoopGoesFirst)
{
    // The handle goes first: the loop keeps sweeping the blade and frees it with itself.
    {
        VWiperHandle handle = m_pLoop->AddWiper(MakeWiper(1, 1, 1.0f));
        handle.lock()->Switch(true);
    }
    Frame(0.1f);
    // The second frame is needed because a wiper's first sweep paints nothing.
    Frame(0.1f);
    EXPECT_EQ(Count(Kind::Triangle), 2);

    // The loop goes first (its window closed): the handle now locks to nothing.
    VWiperHandle handle = m_pLoop->AddWiper(MakeWiper(0, -1, 1.0f));
    ASSERT_FALSE(handle.expired());
    m_spContext->SetRenderLoop(nullptr);
    // The loop is gone once the context lets go of it, so the fixture's pointer must not outlive
    // it.
    m_pLoop = nullptr;
    EXPECT_TRUE(handle.expired());
    EXPECT_EQ(handle.lock(), nullptr);
}

} // namespace
