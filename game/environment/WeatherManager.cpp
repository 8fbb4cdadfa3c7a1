// WeatherManager's lifecycle, event dispatch, scene-load sequence, clock, moon and the switching
// of the night lights by the hour.
#include "game/environment/WeatherManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/core/VEventSet.h"
#include "engine/core/VisEditor.h"
#include "engine/core/VisEngineEvents.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisSky_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VDeferredShadingRimLight.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VSunGlare.h"
#include "engine/effects/VSunGlareManager.h"
#include "engine/effects/VTimeOfDay.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/app/GameManager.h"
#include "game/environment/RainExclusion.h"
#include "game/environment/RainPGroup_cl.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/ObjectiveManager.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* MOON_KEY = "moon_light";
constexpr float SECONDS_PER_GAME_MINUTE = 60.0f;
// The first weather change waits at least half an hour and at most four.
constexpr float FIRST_PERIOD_MIN = 30.0f * WeatherManager::GAME_MINUTE;
constexpr float FIRST_PERIOD_MAX = 4.0f * WeatherManager::GAME_HOUR;
constexpr float PHASE_MORNING = 0.1875f; // 04:30
// As fractions of a day, 0.417 is about 10:00 and 0.708 about 17:00.
constexpr double PHASE_DAY = 0.417;
constexpr double PHASE_EVENING = 0.708;

bool IsInsideEditor()
{
    return VisEditor::IsActive();
}

std::string TwoDigits(int iValue)
{
    char text[16];
    std::snprintf(text, sizeof text, iValue < 10 ? "0%i" : "%i", iValue);
    return text;
}

int ClockHours(float fTime)
{
    return static_cast<int>(fTime * 24.0f);
}

// Single precision on purpose: a clock reached by adding minutes may read one minute low, and
// the timetables compare the same text.
int ClockMinutes(float fTime)
{
    // At 0.76 the hour is 18; taking 18 hours off leaves 0.01 of a day, which is 14.4 minutes and
    // reads as 14.
    const float hours = static_cast<float>(ClockHours(fTime));
    const float rest = fTime - hours * WeatherManager::GAME_HOUR;
    return static_cast<int>(rest / WeatherManager::GAME_MINUTE);
}

// The share of a fade between start and finish; equal times end the fade at once.
float FadeShare(float fFrom, float fTo, float fTime)
{
    // The result is not clamped: UpdateMoon asks only with the time inside the window, which keeps
    // it between 0 and 1.
    return fTo > fFrom ? (fTime - fFrom) / (fTo - fFrom) : 1.0f;
}

} // namespace

const VEventSet& WeatherManager::GetEvents()
{
    static const VEventSet events{
        &VisEngineEvents::OnWorldDeInit,      &VisEngineEvents::OnUpdateSceneFinished,
        &VisEngineEvents::OnAfterSceneLoaded, &VisEngineEvents::OnEditorModeChanged,
        &VisEngineEvents::OnRenderHook,       &VisEngineEvents::OnZoneLoaded,
        &VisEngineEvents::OnEngineInit,       &VisEngineEvents::OnBeforeSceneLoaded,
        &VisEngineEvents::OnVideoChanged,     &VisEngineEvents::OnWorldInit};
    return events;
}

WeatherManager::WeatherManager() = default;

WeatherManager::~WeatherManager() = default;

void WeatherManager::Init()
{
    // Assigns a default state to the base part alone, leaving the manager's other members as they
    // are. It comes first so that nothing set below is reset again.
    static_cast<WeatherManagerState&>(*this) = WeatherManagerState();
    RegisterEvents();
    m_spMoonLight = nullptr;
    DrawFirstWeatherPeriod();
}

void WeatherManager::DeInit()
{
    // Events stop first, so that none can refill the scene state once it has been cleared.
    DeregisterEvents();
    ResetSceneState();
}

// The first change of weather comes at a random time within the first period.
void WeatherManager::DrawFirstWeatherPeriod()
{
    // A draw of 0.5 gives a minimum of 1 game hour and, halfway to the maximum of 4, a period of
    // 2.5.
    m_fMinWeatherPeriod = FIRST_PERIOD_MIN + VRandom::RandFloat() * GAME_HOUR;
    m_fWeatherPeriod = (m_fMinWeatherPeriod + FIRST_PERIOD_MAX) / 2.0f;
    m_fMaxWeatherPeriod = FIRST_PERIOD_MAX;
}

// Tells events apart by the address of their sender; null data matches no branch. In the editor
// the scene-load branch does nothing, so OnSceneLoaded does not get to set m_bInitialised, which
// Update waits for.
void WeatherManager::OnHandleCallback(IVisCallbackDataObject_cl* pData)
{
    const VCallback* event = pData ? pData->m_pSender : nullptr;
    if (event == &VisEngineEvents::OnUpdateSceneFinished) {
        if (m_bInitialised) {
            Update();
            m_bUpdatedOnce = true;
        }
    } else if (event == &VisEngineEvents::OnZoneLoaded) {
        // A zone that arrives before the scene load has finished needs no handling here:
        // OnSceneLoaded collects the lights, and the scene-load branch does the streets,
        // vegetation and rain boxes.
        if (!IsInsideEditor() && m_bInitialised && m_bUpdatedOnce)
            OnZoneLoaded();
    } else if (event == &VisEngineEvents::OnAfterSceneLoaded) {
        if (!IsInsideEditor()) {
            OnSceneLoaded();
            CollectStreets();
            AddVegetationComponents();
            // A covered stop of a world without zones is dry too.
            AddRainBoxComponents();
        }
    } else if (event == &VisEngineEvents::OnWorldDeInit) {
        ResetSceneState();
    } else if (event == &VisEngineEvents::OnEditorModeChanged) {
        if (IsInsideEditor())
            ResetSceneState();
    }
    // The render stage would draw the snow cover; snow has no visible cover in this game.
}

void WeatherManager::OnZoneLoaded()
{
    // Each release comes before its collection, so that the lists are rebuilt instead of growing
    // with every zone.
    ReleaseNightLights();
    CollectLights();
    ReleaseStreets();
    CollectStreets();
    AddVegetationComponents();
    AddRainBoxComponents();
}

// Finds the scene's objects, loads the configs, then applies the values that depend on them. In
// deferred mode a missing renderer or time of day ends it early, without setting m_bInitialised.
void WeatherManager::OnSceneLoaded()
{
    if (m_bDeferredMode) {
        if (!FindDeferredObjects())
            return;
        SaveLookAtSceneLoad();
        CreateSky();
    }
    m_spMoonLight = static_cast<VisLightSource_cl*>(
        VisSceneElementManager::Instance().FindElementByKey(&VisLightSource_cl::s_Type, MOON_KEY, true));
    // Read once, before UpdateMoon starts to scale it: a later reading could take a faded value
    // for the full strength. Without a moon it is 0.
    m_fMoonBaseMultiplier = m_spMoonLight ? m_spMoonLight->GetMultiplier() : 0.0f;
    if (m_bDeferredMode)
        m_pTimeOfDay->SetTime(m_fStartTime);
    LoadLightConfig();
    LoadWeatherConfig();
    if (m_bDeferredMode) {
        m_pTimeOfDay->SetSunriseTime(m_fSunRiseTime);
        m_pTimeOfDay->SetSunsetTime(m_fSunSetTime);
    }
    CollectLights();
    TakeWorldValues();
    m_iWeatherState = WEATHER_SUNSHINE;
    // The game state's hour, if there is one, replaces the start time given to the renderer above.
    TakeTimeFromGameState();
    CreateRainParticles();
    // The clock counts from here, so the first game minute is as long as every other.
    m_fLastClockStep = VTimer::Instance().GetTime();
    // Set last, because it opens the way for Update and OnZoneLoaded, which rely on the steps
    // above.
    m_bInitialised = true;
}

bool WeatherManager::FindDeferredObjects()
{
    m_pDeferredRenderer = VDeferredRenderer::GetActiveRendererNode();
    if (!m_pDeferredRenderer) {
        VMessageLog::MessageBox("", "Deferred Mode: Failed to get Deferred System!", VMessageBoxIcon::None);
        return false;
    }
    m_pTimeOfDay = m_pDeferredRenderer->GetTimeOfDay();
    if (!m_pTimeOfDay) {
        VMessageLog::MessageBox("", "Deferred Mode: Failed to get deferred Time Of Day!",
                                VMessageBoxIcon::None);
        return false;
    }
    // Unlike the renderer and its time of day, these three may be null; SaveLookAtSceneLoad tests
    // each before reading it.
    m_pGlow = m_pDeferredRenderer->GetGlow();
    m_pRimLight = m_pDeferredRenderer->GetPostProcessor<VDeferredShadingRimLight>();
    m_pSunGlare = VSunGlareManager::Instance().GetFirstGlare();
    return true;
}

void WeatherManager::SaveLookAtSceneLoad()
{
    if (m_pSunGlare)
        m_fSavedGlareStrength = m_pSunGlare->GetStrength() * VSunGlare::FULL_STRENGTH;
    if (m_pGlow) {
        float parameters[VPostProcessGlow::PARAMETER_COUNT];
        m_pGlow->GetGlowParameters(parameters);
        m_fSavedGlowStrength = parameters[2];
    }
    if (m_pRimLight)
        m_fSavedRimLightStrength = m_pRimLight->GetStrength();
    m_fShadowRange = m_pDeferredRenderer->GetShadowRange();
}

void WeatherManager::TakeTimeFromGameState()
{
    // Before a game starts there is no state to take the hour from: the start time stands.
    const GameState* pState = GameStateManager::Instance().m_pGameState;
    if (pState)
        SetTimeOfDay(pState->m_fTimeOfDay);
}

void WeatherManager::ResetSceneState()
{
    m_bInitialised = false;
    ReleaseNightLights();
    ReleaseStreets();
    m_pDeferredRenderer = nullptr;
    m_pTimeOfDay = nullptr;
    m_pGlow = nullptr;
    m_pRimLight = nullptr;
    m_pSunGlare = nullptr;
    // The moon goes with its scene; the next scene load finds its own.
    m_spMoonLight = nullptr;
    ReleaseSounds();
    m_pRainGroup.reset();
    m_RainExclusions.clear();
    // The passes belong to the scene that goes.
    m_BaseWindStrengths.clear();
}

// The clock steps first, so the moon, weather, sky and night lights work with the new time. A
// pause stops all of these, while rain particles and sounds still get their update.
void WeatherManager::Update()
{
    if (!GameManager::Instance().IsPaused()) {
        StepClock();
        UpdateMoon();
        UpdateWeather();
        UpdateSkyAndLighting();
        SwitchNightLights();
    }
    UpdateRainParticles();
    UpdateRainSounds();
}

// An active mission replaces m_fTimeScale with 1; StepClock still multiplies by
// m_fClockSpeedFactor.
float WeatherManager::GetTimeScale() const
{
    return ObjectiveManager::Instance().GetActiveMission() ? 1.0f : m_fTimeScale;
}

void WeatherManager::StepClock()
{
    const double now = VTimer::Instance().GetTime();
    // At a scale of 2 a game minute lasts 30 real seconds. The test below is negated so that NaN
    // stops the clock too, and it comes before the division so that zero is not divided by.
    const float scale = m_fClockSpeedFactor * GetTimeScale();
    // A clock without a positive speed stands still.
    if (!(scale > 0.0f) || now - m_fLastClockStep <= SECONDS_PER_GAME_MINUTE / scale)
        return;
    m_fTimeOfDay += GAME_MINUTE;
    if (m_fTimeOfDay > 1.0f)
        m_fTimeOfDay = 0.0f;
    if (m_bDeferredMode && m_pTimeOfDay)
        m_pTimeOfDay->SetTime(m_fTimeOfDay);
    // The next minute counts from now, so a call moves the clock by one minute at most, however
    // long the gap was.
    m_fLastClockStep = now;
}

void WeatherManager::SetTimeOfDay(const float& fTime)
{
    // Negated so that NaN is caught as well. A day runs from 0 up to but not including 1, so 1.0
    // also becomes midnight.
    if (!(fTime >= 0.0f && fTime < 1.0f)) {
        m_fTimeOfDay = 0.0f;
        return;
    }
    m_fTimeOfDay = fTime;
    if (m_bDeferredMode && m_pTimeOfDay)
        m_pTimeOfDay->SetTime(fTime);
}

std::string WeatherManager::FormatClockTime(float fTime)
{
    // The hour and minute getters write to the same member, so it holds the text of whichever ran
    // last; callers get their own copy.
    m_sClockString = TwoDigits(ClockHours(fTime)) + ":" + TwoDigits(ClockMinutes(fTime));
    return m_sClockString;
}

std::string WeatherManager::GetClockString()
{
    return FormatClockTime(m_fTimeOfDay);
}

std::string WeatherManager::GetHourString()
{
    m_sClockString = TwoDigits(ClockHours(m_fTimeOfDay));
    return m_sClockString;
}

std::string WeatherManager::GetMinuteString()
{
    m_sClockString = TwoDigits(ClockMinutes(m_fTimeOfDay));
    return m_sClockString;
}

int WeatherManager::GetDayPhase() const
{
    // Phase 0 runs from midnight to 04:30, so the late evening's phase 3 ends at midnight. Each
    // later test relies on the earlier ones having failed.
    if (m_fTimeOfDay < PHASE_MORNING)
        return 0;
    if (double(m_fTimeOfDay) < PHASE_DAY)
        return 1;
    return double(m_fTimeOfDay) < PHASE_EVENING ? 2 : 3;
}

void WeatherManager::UpdateMoon()
{
    VisLightSource_cl* pMoon = m_spMoonLight.GetPtr();
    if (!pMoon)
        return;
    // A moon that has left the scene is let go; later updates then stop at the null test until a
    // scene load finds another.
    if (!pMoon->IsInScene()) {
        m_spMoonLight = nullptr;
        return;
    }
    // Everything is switched on first, and only the daylight branch takes it back, so the result
    // does not depend on the previous update.
    pMoon->SetEnabled(true);
    pMoon->SetVisibleBitmask(VisLightSource_cl::VISIBLE_ALL);
    pMoon->EnableColorAnimations(true);
    pMoon->EnableIntensityAnimations(true);
    const float t = m_fTimeOfDay;
    if (t > m_fMoonFadeInFinish || t < m_fMoonFadeOutStart) {
        pMoon->SetMultiplier(m_fMoonBaseMultiplier);
    } else if (t < m_fMoonFadeInStart && t > m_fMoonFadeOutFinish) {
        pMoon->SetEnabled(false);
        pMoon->SetVisibleBitmask(0);
        pMoon->EnableColorAnimations(false);
        pMoon->EnableIntensityAnimations(false);
        pMoon->SetMultiplier(0.0f);
    } else if (t >= m_fMoonFadeInStart && t <= m_fMoonFadeInFinish) {
        // With a window from 0.8 to 0.9, the time 0.85 gives a share of 0.5 and so half the base
        // multiplier.
        pMoon->SetMultiplier(m_fMoonBaseMultiplier * FadeShare(m_fMoonFadeInStart, m_fMoonFadeInFinish, t));
    } else if (t >= m_fMoonFadeOutStart && t <= m_fMoonFadeOutFinish) {
        // The share counts down here: a quarter of the way through the window, 75 percent of the
        // base is left.
        pMoon->SetMultiplier(m_fMoonBaseMultiplier *
                             (1.0f - FadeShare(m_fMoonFadeOutStart, m_fMoonFadeOutFinish, t)));
    }
}

// Calls SetNightGlow only when the state has to change. The night spans midnight, hence the "or"
// in the second test: with off at 0.25 and on at 0.8, the lights stay on from 0.8 past 0.0 until
// 0.25. This needs the off time to lie below the on time.
void WeatherManager::SwitchNightLights()
{
    const float t = m_fTimeOfDay;
    if (m_bLightsOn && t >= m_fLightsOffTime && t < m_fLightsOnTime) {
        SetNightGlow(false);
        m_bLightsOn = false;
    } else if (!m_bLightsOn && (t >= m_fLightsOnTime || t < m_fLightsOffTime)) {
        SetNightGlow(true);
        m_bLightsOn = true;
    }
}
