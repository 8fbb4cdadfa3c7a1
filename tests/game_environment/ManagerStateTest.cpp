// Init puts a manager's values back to the defaults written once in its state struct, whatever
// a previous run left in them.
#include "game/environment/WeatherManager.h"

#include <gtest/gtest.h>

namespace {

TEST(WeatherManagerState, InitPutsEveryGroupBackToItsDefaults)
{
    WeatherManager& weather = WeatherManager::Instance();
    weather.Init();
    weather.m_bDeferredMode = false;
    weather.m_fStartTime = 0.1f;
    weather.m_fMoonFadeInStart = 0.0f;
    weather.m_fRainIntensity = 0.1f;
    weather.m_vWind[1] = 50.0f;
    weather.m_vFogRangeRain[3] = 5.0f;
    weather.m_fMaxLightVisibleDistanceSq = 1.0f;
    weather.m_sShaderName = "Other";
    weather.DeInit();

    weather.Init();
    const WeatherManagerState defaults;
    EXPECT_TRUE(weather.m_bDeferredMode);
    EXPECT_EQ(weather.m_fStartTime, defaults.m_fStartTime);
    EXPECT_EQ(weather.m_fMoonFadeInStart, 0.833f);
    EXPECT_EQ(weather.m_fRainIntensity, 0.7f);
    EXPECT_EQ(weather.m_vWind[1], 0.0f);
    EXPECT_EQ(weather.m_vFogRangeRain[3], 0.0f);
    EXPECT_EQ(weather.m_fMaxLightVisibleDistanceSq, 100000.0f * 100000.0f);
    EXPECT_EQ(weather.m_sShaderName, "DeferredGlow");
    weather.DeInit();
}

} // namespace
