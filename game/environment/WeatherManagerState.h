// The weather manager's own values and their defaults, written once: Init puts them all back
// with one assignment. The manager inherits them, so that WeatherManager::Instance().m_fRainIntensity
// reads as before. The engine objects, sounds, meshes and volumes the manager holds stay in it.
#pragma once

#include <string>

struct WeatherManagerState
{
    static constexpr int WEATHER_SUNSHINE = 0;
    static constexpr int WEATHER_RAIN = 1;
    static constexpr int WEATHER_SNOW = 2;
    static constexpr int STORM_RUNNING = 1; // bit of m_iStormFlags

    bool operator==(const WeatherManagerState&) const = default;

    // State.
    bool m_bInitialised = false;
    bool m_bUpdatedOnce = false;
    bool m_bDeferredMode = true;

    // Clock.
    float m_fTimeOfDay = 0.5f;
    double m_fLastClockStep = 0.0; // engine timer seconds
    float m_fClockSpeedFactor = 1.0f;
    float m_fTimeScale = 0.0f;
    float m_fStartTime = 0.5f;
    float m_fSunRiseTime = 0.0f;
    float m_fSunSetTime = 0.0f;

    // Night lights and the moon.
    float m_fLightsOnTime = 0.833f;
    float m_fLightsOffTime = 0.25f;
    bool m_bLightsOn = false;
    float m_fMoonFadeInStart = 0.833f;
    float m_fMoonFadeInFinish = 0.9f;
    float m_fMoonFadeOutStart = 0.2f;
    float m_fMoonFadeOutFinish = 0.25f;

    // Weather.
    int m_iWeatherState = WEATHER_SUNSHINE;
    bool m_bRandomWeather = true;
    float m_fRainIntensity = 0.7f;
    float m_fMinIntensity = 0.05f;
    float m_fRainFade = 0.0f;
    float m_fStreetWetness = 0.0f;
    float m_fSnowCover = 0.0f;
    float m_fRainProbability = 0.0f;
    float m_fSnowProbability = 0.0f;
    float m_fStormProbability = 0.0f;
    float m_fLastWeatherChange = 0.0f;
    float m_fMinWeatherPeriod = 0.0f;
    float m_fWeatherPeriod = 0.0f;
    float m_fMaxWeatherPeriod = 0.0f;
    float m_fWeatherSteadiness = 0.7f;
    int m_iStormFlags = 0;
    float m_fStormTime = 0.0f;
    float m_fStormTarget = 0.0f;
    float m_fStormStrength = 1.0f;
    float m_fMinStormTime = 0.0f;
    float m_fMaxStormTime = 0.0f;
    float m_fMinStormStrength = 0.0f;
    float m_fMaxStormStrength = 0.0f;
    float m_fRainFadeInTime = 0.0f;
    float m_fRainFadeOutTime = 0.0f;
    float m_fStreetWetTime = 0.0f;
    float m_fStreetDryTime = 0.0f;
    bool m_bDynamicWind = false;
    float m_fMaxWindVelocity = 100.0f;
    float m_vWind[3] = {0, 0, 0};
    int m_iParticleCount = 2000;
    float m_fWeatherBoxSize = 1024.0f;

    // Look.
    float m_fWeatherTransition = 0.0f;
    float m_fOvercastRate = 0.0f;       // per second; infinite switches the sky at once
    float m_fSavedGlareStrength = 0.0f; // times 1024
    float m_fSavedGlowStrength = 0.0f;
    float m_fSavedRimLightStrength = 0.0f;
    float m_fShadowRange = 0.0f;
    float m_vFogRange[4] = {0, 0, 0, 0};
    float m_vFogRangeRain[4] = {0, 0, 0, 0};

    // Light.xml's distances, each stored squared.
    float m_fMinLightConeVisibleDistanceSq = 4000.0f * 4000.0f;
    float m_fMaxLightConeVisibleDistanceSq = 4000.0f * 4000.0f;
    float m_fMaxLightVisibleDistanceSq = 100000.0f * 100000.0f;
    float m_fMinLightVisibleDistanceSq = 4000.0f * 4000.0f;
    float m_fMaxSpecialLightDistanceSq = 100000.0f * 100000.0f;
    float m_fFarDistanceLightNearClipSq = 2000.0f * 2000.0f;
    float m_fFarDistanceLightFarClipSq = 8000.0f * 8000.0f;
    std::string m_sShaderName = "DeferredGlow";
};
