/*
 * Turns the hour, sunrise and sunset into four sky weights, and these into the colour of the
 * light. The setters ignore values that are not finite, so the weights are worked out without NaN.
 * GetSunColor starts from GetDaylightColor and lets the event's handlers change the result.
 */
#include "engine/effects/VTimeOfDay.h"

#include "engine/core/VisEngineEvents.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb
{
    float r, g, b;
};
constexpr Rgb kDaySun{1.0f, 0.96f, 0.88f};
constexpr Rgb kTwilightSun{0.90f, 0.50f, 0.30f};
constexpr Rgb kMoon{0.12f, 0.14f, 0.20f};

uint8_t ToByte(float fChannel)
{
    return uint8_t(std::lround(std::clamp(fChannel, 0.0f, 1.0f) * 255.0f));
}

// Distance on the day's circle, so that 23:30 is half an hour from 00:00.
float DayDistance(float a, float b)
{
    const float d = std::fabs(VTimeOfDay::Wrap(a) - VTimeOfDay::Wrap(b));
    return std::min(d, 1.0f - d);
}

bool IsWithinDay(float t, float sunrise, float sunset)
{
    t = VTimeOfDay::Wrap(t);
    sunrise = VTimeOfDay::Wrap(sunrise);
    sunset = VTimeOfDay::Wrap(sunset);
    // A sunset earlier on the clock than the sunrise means a day that runs over midnight: with
    // sunrise 0.75 and sunset 0.25, both 0.9 and 0.1 are inside.
    return sunrise <= sunset ? (t >= sunrise && t <= sunset) : (t >= sunrise || t <= sunset);
}

float Peak(float t, float centre)
{
    // Falls in a straight line from 1 at the centre to 0 an hour away; half an hour off gives 0.5.
    return std::max(0.0f, 1.0f - DayDistance(t, centre) / VTimeOfDay::TWILIGHT);
}

void SetIfFinite(float& field, float value)
{
    if (std::isfinite(value))
        field = value;
}

} // namespace

float VTimeOfDay::Wrap(float fTime)
{
    const float wrapped = std::fmod(fTime, 1.0f);
    // fmod keeps the sign of its first argument, so -0.75 stays negative until the added 1 makes
    // it 0.25.
    return wrapped < 0.0f ? wrapped + 1.0f : wrapped;
}

void VTimeOfDay::SetTime(float fTime)
{
    SetIfFinite(m_fTime, fTime);
}

void VTimeOfDay::SetSunriseTime(float fTime)
{
    SetIfFinite(m_fSunriseTime, fTime);
}

void VTimeOfDay::SetSunsetTime(float fTime)
{
    SetIfFinite(m_fSunsetTime, fTime);
}

void VTimeOfDay::SetFogRange(float fRange)
{
    SetIfFinite(m_fFogRange, fRange);
}

void VTimeOfDay::SetOvercast(float fOvercast)
{
    if (std::isfinite(fOvercast))
        m_fOvercast = std::clamp(fOvercast, 0.0f, 1.0f);
}

VTimeOfDay::SkyWeights VTimeOfDay::GetSkyWeights(float fFactor) const
{
    SkyWeights weights;
    if (!std::isfinite(fFactor))
        return weights;
    const float t = m_fTime;
    const float outside = IsWithinDay(t, m_fSunriseTime, m_fSunsetTime)
                              ? 0.0f
                              : std::min(DayDistance(t, m_fSunriseTime), DayDistance(t, m_fSunsetTime));
    weights.m_fSunrise = fFactor * Peak(t, m_fSunriseTime);
    weights.m_fSunset = fFactor * Peak(t, m_fSunsetTime);
    weights.m_fNight = fFactor * std::clamp(outside / TWILIGHT, 0.0f, 1.0f);
    // Half an hour before sunset a factor of 1 splits into 0.5 sunset and 0.5 day. The floor of 0
    // matters when sunrise and sunset lie so close that their peaks add up to more than fFactor.
    weights.m_fDay = std::max(0.0f, fFactor - weights.m_fSunrise - weights.m_fSunset - weights.m_fNight);
    return weights;
}

VColorRef VTimeOfDay::GetDaylightColor() const
{
    const SkyWeights w = GetSkyWeights(1.0f);
    const float twilight = w.m_fSunrise + w.m_fSunset;
    auto blend = [&](float Rgb::*channel) {
        return ToByte(kDaySun.*channel * w.m_fDay + kTwilightSun.*channel * twilight +
                      kMoon.*channel * w.m_fNight);
    };
    return VColorRef(blend(&Rgb::r), blend(&Rgb::g), blend(&Rgb::b));
}

VColorRef VTimeOfDay::GetSunColor() const
{
    VisSunColourData data(&VisEngineEvents::OnSunColour, GetDaylightColor());
    VisEngineEvents::OnSunColour.TriggerCallbacks(&data);
    // Read back only after the callbacks have run, as they may have changed it.
    return data.m_Color;
}
