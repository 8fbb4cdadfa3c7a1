// WeatherManager's random weather: the change test with its draws, the fades of rain, wet
// streets, snow and storm, and the rain and storm sounds that follow them.
#include "game/environment/WeatherManager.h"

#include "engine/base/VRandom.h"
#include "engine/base/VTimer.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/app/GameManager.h"
#include "game/environment/RainPGroup_cl.h"
#include "game/population/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Snow cover gained or lost per unit of time at clock speed 1: at rain intensity 0.7, snowfall
// adds 0.7 * 0.03 = 0.021.
constexpr float SNOW_RATE = 0.03f;
// Keeps the cover melting even at zero rain intensity; at 0.7 the loss is (0.7 + 0.2) * 0.03 =
// 0.027.
constexpr float SNOW_MELT_BIAS = 0.2f;
constexpr float LIGHT_RAIN_SHARE = 0.5f; // below this draw the rain is only a drizzle
constexpr float DRIZZLE_SCALE = 0.2f;
constexpr int INSIDE_VEHICLE = 1;
constexpr int INSIDE_BUILDING = 0;
constexpr float INSTANT = std::numeric_limits<float>::infinity();

float Draw()
{
    return VRandom::RandFloat();
}

// The step of a fade over fDuration seconds; no duration worth the name makes it instant.
float FadeStep(float fTimeDifference, float fDuration)
{
    return fDuration > 0.0f ? fTimeDifference / fDuration : INSTANT;
}

// NaN needs its own test, because std::clamp would hand it back unchanged.
float Unit(float fValue)
{
    return std::isnan(fValue) ? 0.0f : std::clamp(fValue, 0.0f, 1.0f);
}

} // namespace

float WeatherManager::RampTowards(float fValue, float fBound, float fStep)
{
    // A step that is not finite (no time to fade in, or an infinite rate) reaches the bound at once.
    if (!std::isfinite(fStep))
        return fBound;
    // The min and max stop at the bound: 0.95 towards 1 with a step of 0.1 gives 1, not 1.05. The
    // callers' tests against 0 and 1 rely on that.
    return fValue < fBound ? std::min(fBound, fValue + fStep) : std::max(fBound, fValue - fStep);
}

void WeatherManager::UpdateWeather()
{
    const float dt = VTimer::Instance().GetTimeDifference();
    const float now = m_fTimeOfDay;
    if (m_bRandomWeather) {
        // The time of day wraps at 1: a change made at 0.9 and seen from 0.1 gives -0.8, corrected
        // to 0.2.
        float elapsed = now - m_fLastWeatherChange;
        if (elapsed < 0.0f)
            elapsed += 1.0f;
        // Once the period is over the draw is repeated on each update until one passes, so a
        // higher steadiness puts the change off further.
        if (elapsed > m_fWeatherPeriod && Draw() > m_fWeatherSteadiness)
            ChangeWeather(now);
    }
    if (m_iWeatherState == WEATHER_SNOW) {
        // The return leaves the rain fade, street wetness and storm strength as they stand while
        // it snows.
        ChangeSnowCover(m_fClockSpeedFactor * m_fRainIntensity * dt * SNOW_RATE);
        return;
    }
    if (m_iWeatherState == WEATHER_RAIN)
        FadeRain(dt);
    else
        FadeSunshine(dt);
    ChangeSnowCover((-m_fRainIntensity - SNOW_MELT_BIAS) * m_fClockSpeedFactor * dt * SNOW_RATE);
    RampStorm(dt);
}

void WeatherManager::ChangeWeather(float fNow)
{
    DrawWind();
    DrawRain();
    DrawStorm();
    // Must follow DrawRain: a drizzle can come out at 0.01 and is lifted here to a minimum such as
    // 0.05.
    m_fRainIntensity = std::max(m_fRainIntensity, m_fMinIntensity);
    DriftPeriod();
    m_fLastWeatherChange = fNow;
}

void WeatherManager::DrawWind()
{
    if (!m_bDynamicWind)
        return;
    // A draw of 0.75 with a maximum of 100 gives (2 * 0.75 - 1) * 100 = 50; the third component is
    // left alone.
    m_vWind[0] = (2.0f * Draw() - 1.0f) * m_fMaxWindVelocity;
    m_vWind[1] = (2.0f * Draw() - 1.0f) * m_fMaxWindVelocity;
    if (m_pRainGroup)
        m_pRainGroup->SetWind(m_vWind);
}

void WeatherManager::DrawRain()
{
    // With a probability of 0.3, a draw of 0.65 is under 0.7 and brings sunshine, while 0.8 brings
    // rain. Sunshine returns before an intensity is drawn, so the old one stays and still speeds
    // up the thaw.
    if (Draw() <= 1.0f - m_fRainProbability) {
        m_iWeatherState = WEATHER_SUNSHINE;
        return;
    }
    // Only a new rain starts its fades from zero; rain drawn again keeps them and just changes
    // intensity.
    if (m_iWeatherState != WEATHER_RAIN) {
        m_fRainFade = 0.0f;
        m_fStreetWetness = 0.0f;
        m_iWeatherState = WEATHER_RAIN;
    }
    // A first draw of 0.8 is used as it is; 0.3 is dropped, and a second draw of 0.6 gives 0.6 *
    // 0.2 = 0.12.
    m_fRainIntensity = Draw();
    if (m_fRainIntensity < LIGHT_RAIN_SHARE)
        m_fRainIntensity = Draw() * DRIZZLE_SCALE;
}

void WeatherManager::DrawStorm()
{
    if (Draw() <= 1.0f - m_fStormProbability) {
        // Only the flag is cleared: RampStorm still needs the target and strength to bring the
        // storm down to 1.
        m_iStormFlags = 0;
        return;
    }
    m_fStormTime = Draw() * m_fMaxStormTime + m_fMinStormTime;
    m_fStormTarget = Draw() * m_fMaxStormStrength + m_fMinStormStrength;
    m_iStormFlags = STORM_RUNNING;
}

void WeatherManager::DriftPeriod()
{
    const float moved = m_fWeatherPeriod + (2.0f * Draw() - 1.0f) * GAME_HOUR;
    // A move that reaches or crosses a bound is dropped, not clamped, so equal bounds freeze the
    // period.
    if (m_fMinWeatherPeriod < moved && moved < m_fMaxWeatherPeriod)
        m_fWeatherPeriod = moved;
}

void WeatherManager::FadeSunshine(float fTimeDifference)
{
    if (m_fRainFade > 0.0f)
        m_fRainFade = RampTowards(m_fRainFade, 0.0f, FadeStep(fTimeDifference, m_fRainFadeOutTime));
    if (m_fStreetWetness > 0.0f) {
        m_fStreetWetness = RampTowards(m_fStreetWetness, 0.0f, FadeStep(fTimeDifference, m_fStreetDryTime));
        UpdateStreetWetness();
    }
}

// Fade and wetness both wait on an exact comparison, so the transition has to end on 1 itself.
void WeatherManager::FadeRain(float fTimeDifference)
{
    // The rain waits for a fully clouded sky.
    if (m_fWeatherTransition != 1.0f)
        return;
    if (m_fRainFade < 1.0f)
        m_fRainFade = RampTowards(m_fRainFade, 1.0f, FadeStep(fTimeDifference, m_fRainFadeInTime));
    if (m_fStreetWetness < 1.0f) {
        m_fStreetWetness = RampTowards(m_fStreetWetness, 1.0f, FadeStep(fTimeDifference, m_fStreetWetTime));
        UpdateStreetWetness();
    }
}

void WeatherManager::ChangeSnowCover(float fChange)
{
    // No snow-cover technique is drawn, so the cover is only kept for those who read it.
    m_fSnowCover = Unit(m_fSnowCover + fChange);
}

void WeatherManager::RampStorm(float fTimeDifference)
{
    // A storm ramps by its target per storm time; no time or no target makes the ramp instant.
    const float step =
        m_fStormTarget > 0.0f ? FadeStep(fTimeDifference, m_fStormTime) * m_fStormTarget : INSTANT;
    // A target of 3 over a storm time of 10 moves by 0.1 / 10 * 3 = 0.03 for a time difference of
    // 0.1, up and down alike. A running storm already above its target is not lowered.
    if ((m_iStormFlags & STORM_RUNNING) && m_fStormStrength < m_fStormTarget)
        m_fStormStrength = RampTowards(m_fStormStrength, m_fStormTarget, step);
    else if (!(m_iStormFlags & STORM_RUNNING) && m_fStormStrength > 1.0f)
        m_fStormStrength = RampTowards(m_fStormStrength, 1.0f, step);
}

void WeatherManager::SetRainVolume(VSoundObject* pSound, float fVolume)
{
    if (!pSound)
        return;
    fVolume = Unit(fVolume);
    if (fVolume == 0.0f) {
        if (pSound->IsPlaying())
            pSound->Stop();
        return;
    }
    // The volume is set before Play, so a restarted sound does not begin at its previous level.
    pSound->SetVolume(fVolume);
    if (!pSound->IsPlaying())
        pSound->Play();
}

// Unlike rain, a storm sound at zero volume runs on silently; UpdateRainSounds stops it once the
// strength is back at 1.
void WeatherManager::SetStormVolume(VSoundObject* pSound, float fVolume)
{
    if (!pSound)
        return;
    pSound->SetVolume(Unit(fVolume));
    if (!pSound->IsPlaying())
        pSound->Play();
}

void WeatherManager::UpdateRainSounds()
{
    const Player* pPlayer = GameManager::Instance().m_pPlayer;
    if (!pPlayer)
        return;
    const VSoundManager& sounds = VSoundManager::Instance();
    const uint32_t ambience = VSoundManager::GROUP_AMBIENT;
    // A paused ambience group counts as volume 0, which stops the rain sounds but only silences
    // the storm sounds.
    const float a = sounds.IsGroupPaused(ambience) ? 0.0f : sounds.GetGroupVolume(ambience);
    const float e = pPlayer->m_fOutsideFactor;
    const float i = pPlayer->m_fInsideWeight;
    const int k = pPlayer->m_eInsideType;
    const float f = m_fRainFade;
    if (f > 0.0f) {
        const bool underCover = IsCameraInRainFreeTriggerBox();
        SetRainVolume(m_Sounds[SOUND_RAIN].GetPtr(), f * a * e);
        // The zero for a case that does not apply also stops a sound left playing from before,
        // such as after leaving the vehicle.
        SetRainVolume(m_Sounds[SOUND_RAIN_INSIDE_VEHICLE].GetPtr(),
                      k == INSIDE_VEHICLE && !underCover ? f * a * i : 0.0f);
        SetRainVolume(m_Sounds[SOUND_RAIN_INSIDE_APARTMENT].GetPtr(),
                      k == INSIDE_BUILDING ? f * a * i : 0.0f);
    } else {
        for (Sound slot : {SOUND_RAIN, SOUND_RAIN_INSIDE_VEHICLE, SOUND_RAIN_INSIDE_APARTMENT})
            SetRainVolume(m_Sounds[slot].GetPtr(), 0.0f);
    }
    if (m_fStormStrength > 1.0f) {
        // The share of the storm's target reached; a storm without a target is at full share.
        const float share = m_fStormTarget > 0.0f ? Unit(m_fStormStrength / m_fStormTarget) : 1.0f;
        SetStormVolume(m_Sounds[SOUND_STORM].GetPtr(), share * a * e);
        SetStormVolume(m_Sounds[SOUND_STORM_INDOOR].GetPtr(), share * a * i);
    } else {
        for (Sound slot : {SOUND_STORM, SOUND_STORM_INDOOR})
            if (m_Sounds[slot] && m_Sounds[slot]->IsPlaying())
                m_Sounds[slot]->Stop();
    }
}
