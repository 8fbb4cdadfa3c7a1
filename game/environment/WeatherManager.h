// The environment's clock and weather: the time of day run by the world's time scale, random
// sunshine, rain and storms with their fades, wet streets, rain and storm sounds, the night
// lights and the moon, and the layered sky, shadows, glare, glow and fog that follow them.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VCompiledShaderPass.h"
#include "game/core/Manager.h"
#include "game/environment/WeatherManagerState.h"

#include <array>
#include <map>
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

class WeatherManager : public Manager<WeatherManager>, public WeatherManagerState
{
public:
    // Times are fractions of a day, as single floats.
    static constexpr float GAME_MINUTE = 0.00069444446f;
    static constexpr float GAME_HOUR = 0.041666668f;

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
    // Frees that record of that owner while it is still listed; nothing once the list let it go.
    void RemoveRainExclusion(const RainExclusion* pRecord, const VisBaseEntity_cl* pOwner);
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
    // Vegetation components for the "tree", "bush" and "flower" meshes and rain boxes for the
    // "rainbox" entities that have none yet.
    void AddVegetationComponents();
    void AddRainBoxComponents();

    // What the scene and the manager hold besides its values (WeatherManagerState).
    // Engine objects found at scene load; not owned.
    VDeferredRenderer* m_pDeferredRenderer = nullptr;
    VTimeOfDay* m_pTimeOfDay = nullptr;
    VPostProcessGlow* m_pGlow = nullptr;
    VDeferredShadingRimLight* m_pRimLight = nullptr;
    VSunGlare* m_pSunGlare = nullptr;

    // Clock.
    std::string m_sClockString = "-- : --";

    // Night lights and the moon.
    VSmartPtr<VisLightSource_cl> m_spMoonLight;
    float m_fMoonBaseMultiplier = 0.0f;

    // Weather.
    VSmartPtr<VSoundObject> m_Sounds[SOUND_COUNT];
    // Each record has this list as its one owner; the scene-state reset frees them all.
    std::vector<std::unique_ptr<RainExclusion>> m_RainExclusions;
    std::unique_ptr<RainPGroup_cl> m_pRainGroup;

    // Look.
    VSmartPtr<VisSky_cl> m_spSky;
    // Null until collected; the lists hold their meshes and drop those that leave the scene.
    std::unique_ptr<MeshList> m_pNightLightMeshes;
    std::unique_ptr<MeshList> m_pStreetMeshes;

    // The wind each vegetation pass had before a storm scaled it; the entry holds its pass.
    struct WindStrength
    {
        VSmartPtr<VCompiledShaderPass> spPass;
        std::array<float, 4> value;
    };
    std::map<const VCompiledShaderPass*, WindStrength> m_BaseWindStrengths;

    // Under a roof that keeps the rain off (a rain-free volume of a trigger box).
    bool IsCameraInRainFreeTriggerBox() const;

private:
    void DrawFirstWeatherPeriod();
    bool FindDeferredObjects();
    void SaveLookAtSceneLoad();
    void TakeWorldValues();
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
