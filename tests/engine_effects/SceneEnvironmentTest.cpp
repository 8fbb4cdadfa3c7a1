// The light and fog the GL scene renderer draws a frame with, as they follow from the time of
// day, the fog settings and the renderer node.
#include "engine/core/VisEngineEvents.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VFogSettings.h"
#include "engine/effects/VSceneEnvironment.h"
#include "engine/effects/VTimeOfDay.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Cases print as their names in test listings.
template <class Case>
requires requires(const Case& c)
{
    // Limits the template to types with a member called name, so other types keep the default
    // printing.
    c.name;
}
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as the case types.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Times are fractions of a day: 0 is midnight, 0.25 is 06:00 and 0.5 is noon.
constexpr float kNoon = 0.5f, kMidnight = 0.0f;
using FogMode = VSceneEnvironment::FogMode;

// A plain sum of the channels, enough to tell a brighter colour from a darker one.
float Brightness(const glm::vec3& c)
{
    return c.r + c.g + c.b;
}

// Builds the environment from a fresh time of day, independent of the renderer node. The result is
// returned by value, so it outlives the time of day released here. Without the last two arguments
// there is no fog.
VSceneEnvironment At(float fTime, float fFogRange = 0.0f, float fDensity = 0.0f)
{
    VSmartPtr<VTimeOfDay> spTime = new VTimeOfDay;
    spTime->SetTime(fTime);
    return VSceneEnvironment::FromTimeOfDay(*spTime, fFogRange, fDensity);
}

TEST(SceneEnvironment, NightIsDarkerThanNoonInTheSkyTheSunAndTheAmbientLight)
{
    const VSceneEnvironment noon = At(kNoon), night = At(kMidnight);
    EXPECT_GT(Brightness(noon.skyColor), 2 * Brightness(night.skyColor));
    EXPECT_GT(Brightness(noon.sunColor), 2 * Brightness(night.sunColor));
    EXPECT_GT(Brightness(noon.ambientColor), 2 * Brightness(night.ambientColor));
    EXPECT_GT(Brightness(night.sunColor), 0.0f); // the moon
}

// Stands in for the game's handler of the sun-colour event: paints the sun one colour.
class SunPainter : public IVisCallbackHandler_cl
{
public:
    // Registers itself with the global event for as long as it lives. The destructor has to take
    // it off again, or the event would keep calling an object that is gone and later tests would
    // get a painted sun.
    explicit SunPainter(VColorRef color) : m_color(color)
    {
        VisEngineEvents::OnSunColour.RegisterCallback(this);
    }
    ~SunPainter() override { VisEngineEvents::OnSunColour.DeregisterCallback(this); }
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        VisSunColourData* data = static_cast<VisSunColourData*>(pData);
        // The event's data goes both ways: it arrives with the colour proposed and leaves with the
        // one to use, so the incoming colour is saved before it is overwritten.
        m_seen = data->m_Color;
        data->m_Color = m_color;
    }
    VColorRef m_color;
    VColorRef m_seen;
};

TEST(SceneEnvironment, TheSunLightsWithTheColourTheSunColourEventLeaves)
{
    VSmartPtr<VTimeOfDay> spTime = new VTimeOfDay;
    spTime->SetTime(kNoon);
    // Has to come before the painter is made, as this compares the colours without a listener.
    EXPECT_EQ(spTime->GetSunColor(), spTime->GetDaylightColor()); // nobody listening
    SunPainter painter(VColorRef(51, 102, 204));
    const VSceneEnvironment noon = VSceneEnvironment::FromTimeOfDay(*spTime, 0.0f, 0.0f);
    EXPECT_EQ(painter.m_seen, spTime->GetDaylightColor());
    // The bytes become fractions of 255: 51 gives 0.2, 102 gives 0.4 and 204 gives 0.8.
    EXPECT_FLOAT_EQ(noon.sunColor.r, 0.2f);
    EXPECT_FLOAT_EQ(noon.sunColor.g, 0.4f);
    EXPECT_FLOAT_EQ(noon.sunColor.b, 0.8f);
}

// A time of day with the bounds for the light's direction then. An eastward of 0 leaves x
// unchecked, as at noon and midnight, when the light is neither clearly east nor west.
struct SunCase
{
    const char* name;
    float time;
    float minHeight, maxHeight; // z of the direction towards the light
    float eastward;             // sign of x: rising in the east, setting in the west
};

class SceneEnvironmentSun : public ::testing::TestWithParam<SunCase>
{
};

TEST_P(SceneEnvironmentSun, TheLightCrossesTheSkyFromEastToWest)
{
    const SunCase& c = GetParam();
    const glm::vec3 direction = At(c.time).sunDirection;
    EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
    // At noon z is expected between 0.8 and 0.9 and not at 1, so the light's path is tilted away
    // from the zenith. In the morning case, 0.3 is 07:12, a tenth of the way through the day, so
    // the sun is still low.
    EXPECT_GE(direction.z, c.minHeight);
    EXPECT_LE(direction.z, c.maxHeight);
    if (c.eastward != 0.0f) {
        // Multiplying by the sign lets one comparison serve both sides: at sunset x must be below
        // -0.5, which times -1 is above 0.5.
        EXPECT_GT(direction.x * c.eastward, 0.5f);
    }
}

// The default day runs from 06:00 to 18:00; the moon takes the other half.
INSTANTIATE_TEST_SUITE_P(Times, SceneEnvironmentSun,
                         ::testing::Values(SunCase{"noon", 0.5f, 0.8f, 0.9f, 0.0f},
                                           SunCase{"morning", 0.3f, 0.2f, 0.7f, 1.0f},
                                           SunCase{"sunrise", 0.25f, -0.01f, 0.01f, 1.0f},
                                           SunCase{"sunset", 0.75f, -0.01f, 0.01f, -1.0f},
                                           SunCase{"midnight", 0.0f, 0.8f, 0.9f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first two numbers are what is asked for, the last two what the environment must report. The
// one not used by the chosen mode is expected to be 0.
struct FogCase
{
    const char* name;
    float range, density;
    FogMode mode;
    float end, expectedDensity;
};

class SceneEnvironmentFog : public ::testing::TestWithParam<FogCase>
{
};

// When both are given the range wins, and the density is then reported as 0. Negative values count
// as not set.
TEST_P(SceneEnvironmentFog, ARangeFogsLinearlyADensityExponentiallyInTheSkysColour)
{
    const FogCase& c = GetParam();
    const VSceneEnvironment environment = At(kNoon, c.range, c.density);
    EXPECT_EQ(environment.fogMode, c.mode);
    EXPECT_FLOAT_EQ(environment.fogStart, 0.0f);
    EXPECT_FLOAT_EQ(environment.fogEnd, c.end);
    EXPECT_FLOAT_EQ(environment.fogDensity, c.expectedDensity);
    // Compared exactly, since fog of another colour than the sky would show where distant objects
    // meet it.
    EXPECT_EQ(environment.fogColor, environment.skyColor);
}

// Comparisons with NaN are false, so a test such as "range <= 0" would let it through; it has to
// end up as no fog.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Fogs, SceneEnvironmentFog,
                         ::testing::Values(FogCase{"range", 20000, 0, FogMode::Linear, 20000, 0},
                                           FogCase{"rangeWins", 20000, 0.001f, FogMode::Linear, 20000, 0},
                                           FogCase{"density", 0, 0.0002f, FogMode::Exponential, 0, 0.0002f},
                                           FogCase{"none", 0, 0, FogMode::None, 0, 0},
                                           FogCase{"negative", -5, -1, FogMode::None, 0, 0},
                                           FogCase{"notANumber", kNaN, kNaN, FogMode::None, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sunrise 06:00, sunset 20:00, the light and the sky followed a game minute at a time through three
// hours around each. What a face turned any way is lit with, and the sky, change a little each
// minute at dusk as at dawn: the setting sun hands over to the rising moon, and the setting moon
// to the rising sun, without a jump between two frames.
float LargestStepAround(float fHours)
{
    // A day has 24 * 60 = 1440 minutes.
    constexpr float kMinute = 1.0f / 1440.0f;
    // The four sides and the top. The side faces matter most, as they catch a low sun or moon.
    const glm::vec3 faces[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    VSmartPtr<VTimeOfDay> spTime = new VTimeOfDay;
    spTime->SetSunriseTime(6.0f / 24.0f);
    spTime->SetSunsetTime(20.0f / 24.0f);
    std::vector<glm::vec3> previous;
    float largest = 0.0f;
    // 181 samples, an hour and a half to either side: 04:30 to 07:30 for dawn at 6, 18:30 to 21:30
    // for dusk at 20.
    for (int minute = -90; minute <= 90; ++minute) {
        spTime->SetTime(fHours / 24.0f + minute * kMinute);
        const VSceneEnvironment e = VSceneEnvironment::FromTimeOfDay(*spTime, 0.0f, 0.0f);
        std::vector<glm::vec3> seen = {e.skyColor};
        // Ambient light plus the sun's share by the angle it strikes at, which is cut off at 0 for
        // faces turned away. Colour and direction are judged together because the direction may
        // swing across the sky when sun and moon change over; that goes unseen if the light is dim
        // enough at that moment.
        for (const glm::vec3& n : faces)
            seen.push_back(e.ambientColor + e.sunColor * std::max(glm::dot(n, e.sunDirection), 0.0f));
        // At the first minute previous is empty, so nothing is compared until there are two
        // samples.
        for (size_t i = 0; i < previous.size(); ++i) {
            const glm::vec3 step = glm::abs(seen[i] - previous[i]);
            // Keeps the worst change of a single channel, so a jump in one colour cannot be
            // averaged away.
            largest = std::max({largest, step.r, step.g, step.b});
        }
        previous = seen;
    }
    return largest;
}

TEST(SceneEnvironment, DuskFadesIntoNightMinuteByMinuteAsDawnFadesOutOfIt)
{
    const float dawn = LargestStepAround(6.0f), dusk = LargestStepAround(20.0f);
    EXPECT_LT(dawn, 0.05f);
    EXPECT_LT(dusk, 0.05f);
    // Dusk may not be rougher than dawn; the small allowance covers rounding.
    EXPECT_LE(dusk, dawn + 1e-3f);
}

// A sky the clouds cover lights and fogs the scene grey at every hour, darker than the clear sky.
TEST(SceneEnvironment, AnOvercastSkyFogsAndLightsTheSceneGrey)
{
    // Two hours by day and two at night, as the default day ends at 18:00.
    for (float hours : {8.0f, 12.0f, 20.0f, 0.0f}) {
        VSmartPtr<VTimeOfDay> spTime = new VTimeOfDay;
        spTime->SetTime(hours / 24.0f);
        const VSceneEnvironment clear = VSceneEnvironment::FromTimeOfDay(*spTime, 20000.0f, 0.0f);
        spTime->SetOvercast(1.0f);
        const VSceneEnvironment overcast = VSceneEnvironment::FromTimeOfDay(*spTime, 20000.0f, 0.0f);
        const glm::vec3 fog = overcast.fogColor, ambient = overcast.ambientColor;
        // The gap between the strongest and weakest channel measures how far a colour is from
        // grey; a pure grey gives 0.
        EXPECT_LT(std::max({fog.r, fog.g, fog.b}) - std::min({fog.r, fog.g, fog.b}), 0.1f) << hours;
        EXPECT_LT(std::max({ambient.r, ambient.g, ambient.b}) - std::min({ambient.r, ambient.g, ambient.b}),
                  0.05f)
            << hours;
        EXPECT_EQ(overcast.fogColor, overcast.skyColor) << hours;
        EXPECT_LE(Brightness(overcast.skyColor), Brightness(clear.skyColor)) << hours;
        // The same time of day is used again, so the hour stays and only the cover changes. Green
        // stands for the whole colour and must lie midway between clear and covered.
        spTime->SetOvercast(0.5f);
        const glm::vec3 half = VSceneEnvironment::FromTimeOfDay(*spTime, 20000.0f, 0.0f).fogColor;
        EXPECT_NEAR(half.g, (clear.fogColor.g + fog.g) / 2, 1e-4f) << "half covered, half way: " << hours;
    }
}

TEST(VTimeOfDay, TheOvercastStaysBetweenClearAndCovered)
{
    VSmartPtr<VTimeOfDay> spTime = new VTimeOfDay;
    EXPECT_EQ(spTime->GetOvercast(), 0.0f);
    spTime->SetOvercast(2.0f);
    EXPECT_EQ(spTime->GetOvercast(), 1.0f);
    spTime->SetOvercast(-1.0f);
    EXPECT_EQ(spTime->GetOvercast(), 0.0f);
    // A value inside the range is set first, so that ignoring NaN can be told from clamping it to
    // 0 or 1. Clamping by comparisons alone could let NaN through.
    spTime->SetOvercast(0.25f);
    spTime->SetOvercast(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(spTime->GetOvercast(), 0.25f);
}

TEST(SceneEnvironmentColor, TheSkyColourRoundsToBytes)
{
    VSceneEnvironment environment;
    // Half of 255 is 127.5 and must round to 128 where truncating would give 127. The negative
    // blue is cut to 0, and the alpha is full.
    environment.skyColor = glm::vec3(1.0f, 0.5f, -0.2f);
    EXPECT_EQ(environment.GetSkyColorRef(), VColorRef(255, 128, 0, 255));
}

// Leaves the renderer node and the fog settings as the test found them.
class SceneEnvironmentFromScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The node, its time of day and the fog settings are shared by the whole process, so their
        // values are saved before a test changes them. There are two fog ranges, one in the time
        // of day and one global.
        m_fSavedTime = TimeOfDay().GetTime();
        m_fSavedTimeRange = TimeOfDay().GetFogRange();
        m_fSavedRange = VFogSettings::Instance().GetFogRange();
        m_fSavedDensity = Node().GetDepthFogDensity();
    }
    void TearDown() override
    {
        TimeOfDay().SetTime(m_fSavedTime);
        TimeOfDay().SetFogRange(m_fSavedTimeRange);
        VFogSettings::Instance().SetFogRange(m_fSavedRange);
        Node().SetDepthFogDensity(m_fSavedDensity);
        // Not saved but simply switched on, the state the tests of this fixture start from. Being
        // in TearDown, it also runs after a failed check.
        VDeferredRenderer::SetDeferredRenderingEnabled(true);
    }
    static VDeferredRenderer& Node() { return VDeferredRenderer::GetRendererNode(); }
    static VTimeOfDay& TimeOfDay() { return *Node().GetTimeOfDay(); }

    float m_fSavedTime = 0, m_fSavedTimeRange = 0, m_fSavedRange = 0, m_fSavedDensity = 0;
};

TEST_F(SceneEnvironmentFromScene, TheRendererNodesTimeOfDayLightsTheScene)
{
    TimeOfDay().SetTime(kMidnight);
    EXPECT_EQ(VSceneEnvironment::FromScene().skyColor, At(kMidnight).skyColor);
    // With deferred rendering off the node's time of day no longer counts: the scene is lit as at
    // noon although the node still says midnight.
    VDeferredRenderer::SetDeferredRenderingEnabled(false);
    EXPECT_EQ(VSceneEnvironment::FromScene().skyColor, At(kNoon).skyColor);
}

TEST_F(SceneEnvironmentFromScene, TheTimeOfDaysFogRangeComesFirstThenTheGlobalOneThenTheDensity)
{
    // Both ranges take precedence over the density, so they are cleared first. The settings are
    // then made from the weakest to the strongest without taking one back, so each change of
    // result shows the newer one winning: density, then 30000, then 12000.
    TimeOfDay().SetFogRange(0.0f);
    VFogSettings::Instance().SetFogRange(0.0f);
    Node().SetDepthFogDensity(0.0005f);
    EXPECT_EQ(VSceneEnvironment::FromScene().fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(VSceneEnvironment::FromScene().fogDensity, 0.0005f);
    VFogSettings::Instance().SetFogRange(30000.0f);
    EXPECT_EQ(VSceneEnvironment::FromScene().fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(VSceneEnvironment::FromScene().fogEnd, 30000.0f);
    TimeOfDay().SetFogRange(12000.0f);
    EXPECT_FLOAT_EQ(VSceneEnvironment::FromScene().fogEnd, 12000.0f);
}

} // namespace
