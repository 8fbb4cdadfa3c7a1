// The environment's clock and weather: the time of day run by the world's time scale, random
// sunshine, rain and storms with their fades, wet streets, rain and storm sounds, the night
// lights and the moon, and the layered sky, shadows, glare, glow and fog that follow them.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/base/VRefCounter.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
class VEventSet;
class VDeferredRenderer;
class VTimeOfDay;
class VPostProcessGlow;
class VDeferredShadingRimLight;
class VSunGlare;
class VisSky_cl;
class VisLightSource_cl;
class VisStaticMeshInstance_cl;
class VSoundObject;
class VisBaseEntity_cl;
struct VisBoundingBox;
class RainExclusion;
class RainPGroup_cl;

class WeatherManager : public IVisCallbackHandler_cl
{
public:
    // Times are fractions of a day, as single floats.
    static constexpr float GAME_MINUTE = 0.00069444446f;
    static constexpr float GAME_HOUR = 0.041666668f;

    static constexpr int WEATHER_SUNSHINE = 0;
    static constexpr int WEATHER_RAIN = 1;
    static constexpr int WEATHER_SNOW = 2;
    static constexpr int STORM_RUNNING = 1; // bit of m_iStormFlags

    // The rain and storm ambience, in the order of their Weather.xml keys.
    enum Sound
    {
        SOUND_RAIN,
        SOUND_RAIN_INSIDE_VEHICLE,
        SOUND_RAIN_INSIDE_APARTMENT,
        SOUND_STORM,
        SOUND_STORM_INDOOR,
        SOUND_COUNT
    };

    using MeshList = std::vector<VSmartPtr<VisStaticMeshInstance_cl>>;

    static WeatherManager& Instance();
    static const VEventSet& GetEvents();

    WeatherManager();
    ~WeatherManager() override;
    WeatherManager(const WeatherManager&) = delete;
    WeatherManager& operator=(const WeatherManager&) = delete;

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // The clock, for the HUD, the alarm clock, the timetables and the voices.
    std::string GetClockString();
    std::string FormatClockTime(float fTime);
    std::string GetHourString();
    std::string GetMinuteString();
    // A time outside [0, 1) becomes midnight and is not given to the time-of-day object.
    void SetTimeOfDay(const float& fTime);
    // 0 night and early morning, 1 morning, 2 day, 3 evening.
    int GetDayPhase() const;
    // 1 while any mission runs, else the world's time scale.
    float GetTimeScale() const;

    // The scene-load sequence and the per-frame step.
    void OnSceneLoaded();
    void Update();
    void ResetSceneState();

    // Config\Light.xml and Config\Weather.xml; missing keys keep (Light) or zero (Weather) the values.
    void LoadLightConfig();
    void LoadWeatherConfig();

    // Random weather and its fades; the rain and storm volumes.
    void UpdateWeather();
    void UpdateRainSounds();

    // Rain-free volumes: null for a null owner. Removal frees every record of that owner.
    RainExclusion* AddRainExclusion(VisBaseEntity_cl* pOwner);
    RainExclusion* AddRainExclusion(VisBaseEntity_cl* pOwner, const VisBoundingBox& localBox);
    void RemoveRainExclusion(const VisBaseEntity_cl* pOwner);
    // Replaces the rain group: "ParticleCount" x the user's particle detail drops, at most
    // MAX_RAIN_PARTICLES (more is cut to that with a warning).
    static constexpr int MAX_RAIN_PARTICLES = 100000;
    void CreateRainParticles();
    RainPGroup_cl* GetRainGroup() const { return m_pRainGroup.get(); }

    // Sky, lights and streets.
    void CreateSky();
    void UpdateSkyAndLighting();
    void CollectLights();
    // The "rain_window" meshes become the window post-processor's static glass.
    void CollectRainWindows();
    void SetNightGlow(bool bOn);
    void UpdateStreetWetness();
    void CollectStreets();
    void ReleaseStreets();
    void ReleaseNightLights();

    // State.
    bool m_bInitialised = false;
    bool m_bUpdatedOnce = false;
    bool m_bDeferredMode = true;

    // Engine objects found at scene load; not owned.
    VDeferredRenderer* m_pDeferredRenderer = nullptr;
    VTimeOfDay* m_pTimeOfDay = nullptr;
    VPostProcessGlow* m_pGlow = nullptr;
    VDeferredShadingRimLight* m_pRimLight = nullptr;
    VSunGlare* m_pSunGlare = nullptr;

    // Clock.
    float m_fTimeOfDay = 0.5f;
    double m_fLastClockStep = 0.0; // engine timer seconds
    float m_fClockSpeedFactor = 1.0f;
    float m_fTimeScale = 0.0f;
    float m_fStartTime = 0.5f;
    float m_fSunRiseTime = 0.0f;
    float m_fSunSetTime = 0.0f;
    std::string m_sClockString = "-- : --";

    // Night lights and the moon.
    float m_fLightsOnTime = 0.833f;
    float m_fLightsOffTime = 0.25f;
    bool m_bLightsOn = false;
    VSmartPtr<VisLightSource_cl> m_spMoonLight;
    float m_fMoonBaseMultiplier = 0.0f;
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
    VSmartPtr<VSoundObject> m_Sounds[SOUND_COUNT];
    // Each record has this list as its one owner; the scene-state reset frees them all.
    std::vector<std::unique_ptr<RainExclusion>> m_RainExclusions;
    std::unique_ptr<RainPGroup_cl> m_pRainGroup;

    // Look.
    VSmartPtr<VisSky_cl> m_spSky;
    float m_fWeatherTransition = 0.0f;
    float m_fOvercastRate = 0.0f;       // per second; infinite switches the sky at once
    float m_fSavedGlareStrength = 0.0f; // times 1024
    float m_fSavedGlowStrength = 0.0f;
    float m_fSavedRimLightStrength = 0.0f;
    float m_fShadowRange = 0.0f;
    float m_vFogRange[4] = {0, 0, 0, 0};
    float m_vFogRangeRain[4] = {0, 0, 0, 0};
    // Null until collected; the lists hold their meshes and drop those that leave the scene.
    std::unique_ptr<MeshList> m_pNightLightMeshes;
    std::unique_ptr<MeshList> m_pStreetMeshes;

    // Light.xml's distances, each stored squared.
    float m_fMinLightConeVisibleDistanceSq = 4000.0f * 4000.0f;
    float m_fMaxLightConeVisibleDistanceSq = 4000.0f * 4000.0f;
    float m_fMaxLightVisibleDistanceSq = 100000.0f * 100000.0f;
    float m_fMinLightVisibleDistanceSq = 4000.0f * 4000.0f;
    float m_fMaxSpecialLightDistanceSq = 100000.0f * 100000.0f;
    float m_fFarDistanceLightNearClipSq = 2000.0f * 2000.0f;
    float m_fFarDistanceLightFarClipSq = 8000.0f * 8000.0f;
    std::string m_sShaderName = "DeferredGlow";

    // Under a roof that keeps the rain off (a rain-free volume of a trigger box).
    bool IsCameraInRainFreeTriggerBox() const;

private:
    void ResetClockAndLights();
    void ResetWeather();
    void ResetLook();
    bool FindDeferredObjects();
    void SaveLookAtSceneLoad();
    void ReadWorldConfig();
    void TakeTimeFromGameState();
    void StepClock();
    void UpdateMoon();
    void SwitchNightLights();
    void OnZoneLoaded();

    // Towards the bound by the step, never past it.
    static float RampTowards(float fValue, float fBound, float fStep);

    // Random weather.
    void ChangeWeather(float fNow);
    void DrawWind();
    void DrawRain();
    void DrawStorm();
    void DriftPeriod();
    void FadeSunshine(float fTimeDifference);
    void FadeRain(float fTimeDifference);
    void ChangeSnowCover(float fChange);
    void RampStorm(float fTimeDifference);
    void CreateSounds(const TiXmlDocument& doc);
    void ReleaseSounds();
    static void SetRainVolume(VSoundObject* pSound, float fVolume);
    static void SetStormVolume(VSoundObject* pSound, float fVolume);
    void UpdateRainParticles();

    // Look.
    void UpdateOvercast(float fTimeDifference);
    void UpdateSkyWeights();
    void ApplyOvercastToLighting();
    void AttachDistanceLights();
};
