// Particle groups as the renderer sees them: streaks stretched from tail to head and widened
// across the view, plain quads facing the camera, alpha groups back to front, additive ones in
// their own order, and only valid particles within the draw count.
#include "engine/core/VisParticleGroup_cl.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// RIGHT and UP are perpendicular unit vectors, so a corner's offset from its particle reads
// straight off x and z. A particle at the origin is 1000 from the camera.
const glm::vec3 CAMERA(0, -1000, 0); // looking along +y
const glm::vec3 RIGHT(1, 0, 0);
const glm::vec3 UP(0, 0, 1);

// Derives from the group to write its particle array directly, filling slots in order from 0.
class TestGroup : public VisParticleGroup_cl
{
public:
    explicit TestGroup(int iCapacity) : VisParticleGroup_cl(iCapacity) {}
    // Call this at most iCapacity times; the index is not checked here. The slot is reset first,
    // so fields not set below hold their defaults. The returned reference lets a test alter the
    // particle afterwards, as the validity test does.
    VisParticle_t& Add(glm::vec3 position, float fSize, glm::vec3 stretch = glm::vec3(0.0f))
    {
        VisParticle_t& p = m_particles[m_iUsed++];
        p = VisParticle_t();
        p.m_bValid = true;
        p.m_fSize = fSize;
        for (int k = 0; k < 3; ++k) {
            p.m_vPosition[k] = position[k];
            p.m_vStretch[k] = stretch[k];
        }
        // m_iUsed has already moved on, so the first particle gets 1, not 0.
        p.m_Colour[0] = static_cast<uint8_t>(m_iUsed); // tells the particles apart
        return p;
    }

private:
    int m_iUsed = 0;
};

std::vector<VisParticleVertex_t> Quads(const VisParticleGroup_cl& group)
{
    std::vector<VisParticleVertex_t> vertices;
    group.BuildQuads(CAMERA, RIGHT, UP, vertices);
    return vertices;
}

TEST(ParticleGroup, AStretchedParticleIsAStreakFromItsTailToItsHeadAsWideAsItsSize)
{
    TestGroup group(1);
    group.SetStretched(true);
    // The tail is the position minus the stretch: 100 - (-30) = 130. Size 2 reaches 1 to either
    // side of x = 0.
    group.Add({0, 0, 100}, 2.0f, {0, 0, -30});
    const std::vector<VisParticleVertex_t> v = Quads(group);
    ASSERT_EQ(v.size(), 6u);
    // Starting values lie far outside the expected range, so the first corner replaces them.
    float lowest = 1e9f, highest = -1e9f, widest = 0.0f;
    for (const VisParticleVertex_t& corner : v) {
        lowest = std::min(lowest, corner.m_vPosition[2]);
        highest = std::max(highest, corner.m_vPosition[2]);
        widest = std::max(widest, std::abs(corner.m_vPosition[0]));
        EXPECT_FLOAT_EQ(corner.m_vPosition[1], 0.0f) << "widened across the view, not towards it";
    }
    EXPECT_FLOAT_EQ(lowest, 100.0f);  // the head, where the drop is
    EXPECT_FLOAT_EQ(highest, 130.0f); // the tail, behind it
    EXPECT_FLOAT_EQ(widest, 1.0f);
}

TEST(ParticleGroup, AnUnstretchedParticleFacesTheCamera)
{
    TestGroup group(1);
    group.Add({50, 0, 0}, 10.0f, {0, 0, -30}); // a stretch that is not switched on
    const std::vector<VisParticleVertex_t> v = Quads(group);
    ASSERT_EQ(v.size(), 6u);
    for (const VisParticleVertex_t& corner : v) {
        // Half the size on each side: 10 / 2 = 5 along RIGHT and along UP.
        EXPECT_FLOAT_EQ(std::abs(corner.m_vPosition[0] - 50.0f), 5.0f);
        EXPECT_FLOAT_EQ(std::abs(corner.m_vPosition[2]), 5.0f);
        EXPECT_FLOAT_EQ(corner.m_vPosition[1], 0.0f);
    }
}

TEST(ParticleGroup, AlphaGroupsDrawBackToFrontAndAdditiveOnesInTheirOwnOrder)
{
    struct Case
    {
        VisParticleGroup_cl::BlendMode mode;
        uint8_t first;
    };
    // The distances are 1000, 1500 and 500 in the order added, so alpha starts with colour 2,
    // while additive keeps colour 1 first.
    for (const Case& c : {Case{VisParticleGroup_cl::BlendMode::Alpha, 2},
                          Case{VisParticleGroup_cl::BlendMode::Additive, 1}}) {
        TestGroup group(3);
        group.SetBlendMode(c.mode);
        group.Add({0, 0, 0}, 1.0f);    // colour 1: the middle one
        group.Add({0, 500, 0}, 1.0f);  // colour 2: the farthest
        group.Add({0, -500, 0}, 1.0f); // colour 3: the nearest
        const std::vector<VisParticleVertex_t> v = Quads(group);
        ASSERT_EQ(v.size(), 18u);
        // Only the first vertex is checked, which belongs to the quad drawn first.
        EXPECT_EQ(v.front().m_Colour[0], c.first);
    }
}

TEST(ParticleGroup, OnlyValidParticlesWithinTheDrawCountAreDrawn)
{
    TestGroup group(4);
    // Slot 1 alone is invalid, leaving three that can be drawn.
    for (int i = 0; i < 4; ++i)
        group.Add({float(i), 0, 0}, 1.0f).m_bValid = i != 1;
    struct Case
    {
        int drawCount;
        int drawn;
    };
    // The draw count limits slots, not valid particles: 2 covers slots 0 and 1, of which one is
    // valid. A count of 100, past the four slots, still gives 3.
    const Case cases[] = {{VisParticleGroup_cl::DRAW_ALL, 3}, {0, 0}, {2, 1}, {100, 3}};
    for (const Case& c : cases) {
        group.SetDrawCount(c.drawCount);
        EXPECT_EQ(group.CountDrawn(), c.drawn) << c.drawCount;
        EXPECT_EQ(Quads(group).size(), size_t(c.drawn) * 6) << c.drawCount;
    }
}

TEST(ParticleGroup, EveryGroupIsLiveFromItsMakingToItsEnd)
{
    // Compared relative to this count, so groups living elsewhere don't upset the test.
    const size_t before = VisParticleGroup_cl::GetLiveGroups().size();
    {
        // The inner scope destroys the group before the last check. The size is asserted first so
        // that back() is not called on an empty list.
        TestGroup group(1);
        ASSERT_EQ(VisParticleGroup_cl::GetLiveGroups().size(), before + 1);
        EXPECT_EQ(VisParticleGroup_cl::GetLiveGroups().back(), &group);
    }
    EXPECT_EQ(VisParticleGroup_cl::GetLiveGroups().size(), before);
}

} // namespace
