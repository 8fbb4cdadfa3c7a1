// The renderer node's time of day and the layered sky: the weights the hour gives, the layers'
// faces found in the data directories, and the node's objects the weather reaches for.
#include "engine/core/VTextureFinder.h"
#include "engine/core/VisSky_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VDeferredShadingRimLight.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VSunGlare.h"
#include "engine/effects/VSunGlareManager.h"
#include "engine/effects/VTimeOfDay.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Times are fractions of a day, so 6 * HOUR is 0.25 and stands for 06:00.
constexpr float HOUR = 1.0f / 24.0f;

struct WeightCase
{
    const char* name;
    float time;
    float day, sunrise, sunset, night;
};

// Sunrise at 06:00 and sunset at 20:00.
const WeightCase kWeightCases[] = {
    {"noon", 12 * HOUR, 1, 0, 0, 0},
    {"sunrise", 6 * HOUR, 0, 1, 0, 0},
    {"sunset", 20 * HOUR, 0, 0, 1, 0},
    {"midnight", 0.0f, 0, 0, 0, 1},
    {"half an hour before sunrise", 5.5f * HOUR, 0, 0.5f, 0, 0.5f},
    {"half an hour after sunrise", 6.5f * HOUR, 0.5f, 0.5f, 0, 0},
    {"an hour after sunset", 21 * HOUR, 0, 0, 0, 1},
};

class TimeOfDayWeights : public ::testing::TestWithParam<WeightCase>
{
};

// The rows trace blends an hour long: at 05:30 night and sunrise stand at 0.5 each, at 06:30
// sunrise and day do, and at 21:00, one hour after sunset, night has taken over whole.
TEST_P(TimeOfDayWeights, TheHourGivesTheSkyWeights)
{
    const WeightCase& c = GetParam();
    VSmartPtr<VTimeOfDay> tod = new VTimeOfDay;
    tod->SetSunriseTime(6 * HOUR);
    tod->SetSunsetTime(20 * HOUR);
    tod->SetTime(c.time);
    const VTimeOfDay::SkyWeights w = tod->GetSkyWeights(1.0f);
    EXPECT_NEAR(w.m_fDay, c.day, 1e-4f);
    EXPECT_NEAR(w.m_fSunrise, c.sunrise, 1e-4f);
    EXPECT_NEAR(w.m_fSunset, c.sunset, 1e-4f);
    EXPECT_NEAR(w.m_fNight, c.night, 1e-4f);
    EXPECT_NEAR(w.m_fDay + w.m_fSunrise + w.m_fSunset + w.m_fNight, 1.0f, 1e-4f);
    // The argument scales the weights: midnight's night of 1 becomes 0.5 here. In rows whose night
    // weight is 0 this only shows that it stays 0.
    const VTimeOfDay::SkyWeights half = tod->GetSkyWeights(0.5f);
    EXPECT_NEAR(half.m_fNight, c.night * 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Hours, TimeOfDayWeights, ::testing::ValuesIn(kWeightCases),
                         [](const ::testing::TestParamInfo<WeightCase>& info) {
                             // GoogleTest wants only letters, digits and underscores in these
                             // names, so "half an hour after sunrise" becomes
                             // half_an_hour_after_sunrise. Names must still differ after the
                             // replacement. The cast below matters because std::isalnum is
                             // undefined for negative char values.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(VTimeOfDay, ValuesThatAreNoNumbersAreIgnored)
{
    VSmartPtr<VTimeOfDay> tod = new VTimeOfDay;
    tod->SetTime(0.3f);
    tod->SetFogRange(5000.0f);
    tod->SetTime(NAN);
    tod->SetSunriseTime(INFINITY);
    tod->SetFogRange(NAN);
    EXPECT_EQ(tod->GetTime(), 0.3f);
    // The infinite value was dropped and no other sunrise was set, so this is the default, 06:00.
    EXPECT_EQ(tod->GetSunriseTime(), 0.25f);
    EXPECT_EQ(tod->GetFogRange(), 5000.0f);
    // A strength of NaN gives zero weights. If one weight were NaN the sum would be too, and NaN
    // equals nothing, so the one comparison rules it out for all four.
    const VTimeOfDay::SkyWeights w = tod->GetSkyWeights(NAN);
    EXPECT_EQ(w.m_fDay + w.m_fSunrise + w.m_fSunset + w.m_fNight, 0.0f);
}

// With sunrise and sunset at the same moment the day has no length, and dividing by that length
// would give NaN or infinity. The times tried lie at that moment, just after it, far from it and,
// across midnight, just before it.
TEST(VTimeOfDay, EqualSunriseAndSunsetGiveNoNumberThatIsNot)
{
    VSmartPtr<VTimeOfDay> tod = new VTimeOfDay;
    tod->SetSunriseTime(0.0f);
    tod->SetSunsetTime(0.0f);
    for (float t : {0.0f, 0.01f, 0.5f, 0.99f}) {
        tod->SetTime(t);
        const VTimeOfDay::SkyWeights w = tod->GetSkyWeights(1.0f);
        for (float v : {w.m_fDay, w.m_fSunrise, w.m_fSunset, w.m_fNight})
            EXPECT_TRUE(std::isfinite(v) && v >= 0.0f) << t;
    }
}

TEST(VDeferredRenderer, TheNodeHasATimeOfDayAndCanBeSwitchedOff)
{
    // The node is reached through a static call and outlives the test, so this test and the next
    // put back what they change.
    VDeferredRenderer& node = VDeferredRenderer::GetRendererNode();
    ASSERT_NE(node.GetTimeOfDay(), nullptr);
    EXPECT_EQ(VDeferredRenderer::GetActiveRendererNode(), &node);
    VDeferredRenderer::SetDeferredRenderingEnabled(false);
    EXPECT_EQ(VDeferredRenderer::GetActiveRendererNode(), nullptr);
    VDeferredRenderer::SetDeferredRenderingEnabled(true);

    // Holds a reference while the node lets go of the object, so that the same one can be put
    // back.
    VSmartPtr<VTimeOfDay> kept = node.GetTimeOfDay();
    node.SetTimeOfDay(nullptr);
    EXPECT_EQ(node.GetTimeOfDay(), nullptr);
    node.SetTimeOfDay(kept.GetPtr());
    EXPECT_EQ(node.GetTimeOfDay(), kept.GetPtr());

    const float range = node.GetShadowRange();
    node.SetShadowRange(1234.0f);
    EXPECT_EQ(node.GetShadowRange(), 1234.0f);
    node.SetShadowRange(range);
}

TEST(VDeferredRenderer, GlowParametersAndARimLightOnTheNode)
{
    VDeferredRenderer& node = VDeferredRenderer::GetRendererNode();
    VPostProcessGlow* glow = node.GetGlow();
    ASSERT_NE(glow, nullptr);
    float saved[3];
    glow->GetGlowParameters(saved);
    const float set[3] = {0.25f, 2.0f, 0.75f};
    glow->SetGlowParameters(set);
    float read[3];
    glow->GetGlowParameters(read);
    EXPECT_EQ(read[2], 0.75f);
    glow->SetGlowParameters(saved);

    VSmartPtr<VDeferredShadingRimLight> rim = new VDeferredShadingRimLight;
    rim->SetStrength(0.6f);
    ASSERT_TRUE(node.AddPostProcessor(rim.GetPtr()));
    EXPECT_EQ(node.GetPostProcessor<VDeferredShadingRimLight>(), rim.GetPtr());
    // rim keeps its own reference after the removal, so the null below shows that the node no
    // longer lists it, not that it was destroyed.
    node.RemoveComponent(rim.GetPtr());
    EXPECT_EQ(node.GetPostProcessor<VDeferredShadingRimLight>(), nullptr);
}

TEST(VSunGlareManager, TheFirstGlareIsTheOldestOne)
{
    VSunGlareManager& glares = VSunGlareManager::Instance();
    // The manager is shared, and a glare left in it would come first, so it is emptied here and
    // again at the end.
    glares.RemoveAllGlares();
    EXPECT_EQ(glares.GetFirstGlare(), nullptr);
    VSmartPtr<VSunGlare> first = new VSunGlare(512.0f);
    VSmartPtr<VSunGlare> second = new VSunGlare;
    glares.AddGlare(first.GetPtr());
    glares.AddGlare(second.GetPtr());
    // Adding a glare that is already there changes neither the count nor its place.
    glares.AddGlare(first.GetPtr());
    EXPECT_EQ(glares.GetGlareCount(), 2);
    EXPECT_EQ(glares.GetFirstGlare(), first.GetPtr());
    glares.RemoveGlare(first.GetPtr());
    EXPECT_EQ(glares.GetFirstGlare(), second.GetPtr());
    glares.RemoveAllGlares();
}

class SkyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two faces exist on disk, each with one extension: day_right only as .png, day_left only
        // as .dds. Their contents are no pictures, so the lookups under test must go by name
        // alone.
        std::filesystem::create_directories(m_dir / "Sky");
        std::ofstream(m_dir / "Sky/day_right.png") << "png";
        std::ofstream(m_dir / "Sky/day_left.dds") << "dds";
        VFileManager::Instance().AddDataDirectory(m_dir.Path());
    }
    // The active sky is static and would otherwise stay set for the next test.
    void TearDown() override { VisSky_cl::SetActiveSky(nullptr); }

    ScopedDataDirectories m_directories;
    TempDir m_dir;
};

TEST_F(SkyTest, TextureNamesFindTheFirstPictureWithTheirStem)
{
    EXPECT_EQ(VTextureFinder::FindTextureFile("Sky\\day_right.dds"), "Sky\\day_right.png");
    EXPECT_EQ(VTextureFinder::FindTextureFile("Sky\\day_left.dds"), "Sky\\day_left.dds");
    // Case is ignored when matching, but the answer keeps the caller's spelling and changes only
    // the extension.
    EXPECT_EQ(VTextureFinder::FindTextureFile("Sky\\DAY_RIGHT.tga"), "Sky\\DAY_RIGHT.png");
    EXPECT_EQ(VTextureFinder::FindTextureFile("Sky\\day_top.dds"), "");
    EXPECT_EQ(VTextureFinder::FindTextureFile(nullptr), "");
}

TEST_F(SkyTest, LayersKeepTheirFacesMappingAndWeights)
{
    VSmartPtr<VisSky_cl> sky = new VisSky_cl(1);
    EXPECT_EQ(sky->GetLayerCount(), 1);
    sky->SetLayerCount(8);
    EXPECT_EQ(sky->GetLayerCount(), 8);
    EXPECT_EQ(sky->GetLayerWeight(5), 1.0f);
    sky->SetLayerMapping(2, VisSky_cl::MAPPING_CUBEMAP, 1.0f);
    // The top face is named but has no file, so its resolved name is empty; the bottom one is left
    // out of the call, so even its given name is empty.
    sky->SetLayerCubeMap(2, "Sky\\day_right.dds", "Sky\\day_left.dds", "Sky\\x.dds", "Sky\\y.dds",
                         "Sky\\day_top.dds");
    const VisSky_cl::Layer* layer = sky->GetLayer(2);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_Faces[VisSky_cl::FACE_RIGHT], "Sky\\day_right.dds");
    EXPECT_EQ(layer->m_ResolvedFaces[VisSky_cl::FACE_RIGHT], "Sky\\day_right.png");
    EXPECT_EQ(layer->m_ResolvedFaces[VisSky_cl::FACE_TOP], "");
    EXPECT_EQ(layer->m_Faces[VisSky_cl::FACE_BOTTOM], "");

    // Weights are held to 0..1: 1.5 becomes 1 and -1 becomes 0. NaN needs its own row because
    // comparisons with it are false, so a plain clamp could let it through.
    const struct
    {
        float given, kept;
    } weights[] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
    for (const auto& w : weights) {
        sky->SetLayerWeight(3, w.given);
        EXPECT_EQ(sky->GetLayerWeight(3), w.kept) << w.given;
    }
    sky->SetLayerWeight(9, 0.5f); // outside: nothing
    EXPECT_EQ(sky->GetLayer(9), nullptr);
    EXPECT_EQ(sky->GetLayerWeight(-1), 0.0f);
}

TEST_F(SkyTest, ANewActiveSkyReplacesTheOld)
{
    VSmartPtr<VisSky_cl> first = new VisSky_cl;
    VisSky_cl::SetActiveSky(first.GetPtr());
    EXPECT_EQ(VisSky_cl::GetActiveSky(), first.GetPtr());
    // Only the change in the count matters: the active slot's reference is included here and must
    // be gone once the second sky takes the slot.
    const int held = first->GetRefCount();
    VSmartPtr<VisSky_cl> second = new VisSky_cl;
    VisSky_cl::SetActiveSky(second.GetPtr());
    EXPECT_EQ(VisSky_cl::GetActiveSky(), second.GetPtr());
    EXPECT_EQ(first->GetRefCount(), held - 1);
}

} // namespace
