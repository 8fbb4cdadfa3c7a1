// Which of the scene's light sources the GL scene renderer lights a frame with, and how.
#include "engine/core/VSceneLights.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Cases print as their names in test listings.
template <class Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

constexpr VColorRef kWhite(255, 255, 255);
// At the origin, so that a light's distance from the camera is simply the absolute value of its x.
const glm::vec3 kCamera(0.0f);

class SceneLights : public ::testing::Test
{
protected:
    // The element manager is shared by the whole program; lights left behind would turn up in the
    // next test's Collect.
    void TearDown() override { VisSceneElementManager::Instance().RemoveAll(); }

    // Gives a light that passes every filter of Collect, so a test changes just the property it is
    // about.
    static VisLightSource_cl* AddLight(float x, int iType = VisLightSource_cl::TYPE_POINT)
    {
        auto* pLight = VisSceneElementManager::Instance().Create<VisLightSource_cl>(iType, 1.0f);
        pLight->SetPosition(x, 0, 0);
        pLight->SetColor(kWhite);
        pLight->SetRadius(500.0f);
        return pLight;
    }
};

TEST_F(SceneLights, ThePointLightKeepsItsPlaceRadiusAndColourTimesItsMultiplier)
{
    VisLightSource_cl* pLight = AddLight(300);
    // 51 / 255 is 0.2 and the multiplier doubles it to 0.4. Red reaches 2.0, as the result is not
    // clamped to 1.
    pLight->SetColor(VColorRef(255, 51, 0));
    pLight->SetMultiplier(2.0f);
    const auto lights = VSceneLights::Collect(kCamera, VisSceneElement_cl::VISIBLE_ALL);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0].position, glm::vec3(300, 0, 0));
    EXPECT_FLOAT_EQ(lights[0].radius, 500.0f);
    EXPECT_FLOAT_EQ(lights[0].color.r, 2.0f);
    EXPECT_FLOAT_EQ(lights[0].color.g, 0.4f);
    EXPECT_FLOAT_EQ(lights[0].color.b, 0.0f);
}

TEST_F(SceneLights, TheNearestComeFirstAndNoMoreThanTheShaderTakes)
{
    // Added from the farthest to the nearest and on alternating sides (-1200, 1100, -1000 and so
    // on), so neither the order of adding nor the signed x gives the expected order. MAX_LIGHTS
    // must not exceed these 12 for the size check to hold.
    for (int i = 12; i >= 1; --i)
        AddLight(float(i * 100) * (i % 2 ? 1.0f : -1.0f));
    const auto lights = VSceneLights::Collect(kCamera, VisSceneElement_cl::VISIBLE_ALL);
    ASSERT_EQ(lights.size(), size_t(VSceneLights::MAX_LIGHTS));
    for (size_t i = 0; i < lights.size(); ++i)
        EXPECT_FLOAT_EQ(std::abs(lights[i].position.x), float(i + 1) * 100) << i;
    EXPECT_EQ(VSceneLights::Collect(kCamera, VisSceneElement_cl::VISIBLE_ALL, 3).size(), 3u);
    // A negative limit means no lights; turned into an unsigned size it would become a huge one.
    EXPECT_TRUE(VSceneLights::Collect(kCamera, VisSceneElement_cl::VISIBLE_ALL, -1).empty());
}

struct DarkCase
{
    const char* name;
    // Spoils one property of a light that would otherwise be collected.
    std::function<void(VisLightSource_cl&)> darken;
};

class SceneLightsDark : public SceneLights, public ::testing::WithParamInterface<DarkCase>
{
};

TEST_P(SceneLightsDark, ALightThatLightsNothingIsLeftOut)
{
    // The darkened light is the nearer one, so it would come first in the result if it were not
    // left out.
    AddLight(100);
    GetParam().darken(*AddLight(50));
    // The mask 0x1 shares no bit with the 0x2 of the filteredOut case; the light at 100 does have
    // bit 0 and stays.
    const auto lights = VSceneLights::Collect(kCamera, 0x1);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FLOAT_EQ(lights[0].position.x, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Lights, SceneLightsDark,
    ::testing::Values(DarkCase{"off", [](VisLightSource_cl& l) { l.SetEnabled(false); }},
                      DarkCase{"black", [](VisLightSource_cl& l) { l.SetColor(VColorRef(0, 0, 0)); }},
                      DarkCase{"noRadius", [](VisLightSource_cl& l) { l.SetRadius(0.0f); }},
                      DarkCase{"noMultiplier", [](VisLightSource_cl& l) { l.SetMultiplier(0.0f); }},
                      DarkCase{"filteredOut", [](VisLightSource_cl& l) { l.SetVisibleBitmask(0x2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLights, SpotsLightAsPointsAndDirectionalLightsAreTheSunsBusiness)
{
    // The spotlight comes out at its own position like a point light; the directional one at 200
    // is skipped, which leaves a single entry.
    AddLight(100, VisLightSource_cl::TYPE_SPOTLIGHT);
    AddLight(200, VisLightSource_cl::TYPE_DIRECTIONAL);
    const auto lights = VSceneLights::Collect(kCamera, VisSceneElement_cl::VISIBLE_ALL);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FLOAT_EQ(lights[0].position.x, 100.0f);
}

} // namespace
