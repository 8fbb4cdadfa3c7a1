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
    WeatherManagerState defaults;
    // After the reset, Init draws when the first change of weather comes.
    defaults.m_fMinWeatherPeriod = weather.m_fMinWeatherPeriod;
    defaults.m_fWeatherPeriod = weather.m_fWeatherPeriod;
    defaults.m_fMaxWeatherPeriod = weather.m_fMaxWeatherPeriod;
    EXPECT_TRUE(static_cast<const WeatherManagerState&>(weather) == defaults);
    weather.DeInit();
}

} // namespace
