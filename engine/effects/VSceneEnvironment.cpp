#include "engine/effects/VSceneEnvironment.h"

#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VFogSettings.h"
#include "engine/effects/VTimeOfDay.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr glm::vec3 kDaySky(0.55f, 0.72f, 0.92f);
constexpr glm::vec3 kTwilightSky(0.85f, 0.55f, 0.40f);
constexpr glm::vec3 kNightSky(0.03f, 0.04f, 0.09f);
// The same hours under a sky the clouds cover: grey, a little warm at dawn and dusk.
constexpr glm::vec3 kOvercastDaySky(0.47f, 0.48f, 0.50f);
constexpr glm::vec3 kOvercastTwilightSky(0.50f, 0.44f, 0.42f);
constexpr glm::vec3 kOvercastNightSky(0.05f, 0.05f, 0.06f);
// The share of the sky's light that reaches faces turned away from the sun.
constexpr float kAmbientShare = 0.45f;
// How high the sun and the moon stand at the middle of their arcs.
constexpr float kHighestElevation = glm::radians(60.0f);
// The sun and the moon light the scene fully from this height of their direction up; below it
// their light fades to nothing at the horizon, where one hands over to the other.
constexpr float kFullLightHeight = 0.2f;

// Rising in the east (+x), highest in the south (-y), setting in the west; fPhase runs 0..1.
glm::vec3 ArcDirection(float fPhase)
{
    const float angle = std::numbers::pi_v<float> * std::clamp(fPhase, 0.0f, 1.0f);
    return glm::normalize(glm::vec3(std::cos(angle), -std::sin(angle) * std::cos(kHighestElevation),
                                    std::sin(angle) * std::sin(kHighestElevation)));
}

// The sun's arc from sunrise to sunset, the moon's from sunset to the next sunrise.
glm::vec3 LightDirection(const VTimeOfDay& time)
{
    const float day = VTimeOfDay::Wrap(time.GetSunsetTime() - time.GetSunriseTime());
    const float sinceSunrise = VTimeOfDay::Wrap(time.GetTime() - time.GetSunriseTime());
    if (day > 0.0f && sinceSunrise <= day)
        return ArcDirection(sinceSunrise / day);
    const float night = 1.0f - day;
    return ArcDirection(night > 0.0f ? (sinceSunrise - day) / night : 0.5f);
}

template <class T> T Blend(const VTimeOfDay::SkyWeights& w, const T& day, const T& twilight, const T& night)
{
    return day * w.m_fDay + twilight * (w.m_fSunrise + w.m_fSunset) + night * w.m_fNight;
}

float HorizonFade(const glm::vec3& direction)
{
    return std::clamp(direction.z / kFullLightHeight, 0.0f, 1.0f);
}

void SetFog(VSceneEnvironment& environment, float fRange, float fDensity)
{
    environment.fogColor = environment.skyColor;
    if (std::isfinite(fRange) && fRange > 0.0f) {
        environment.fogMode = VSceneEnvironment::FogMode::Linear;
        environment.fogEnd = fRange;
    } else if (std::isfinite(fDensity) && fDensity > 0.0f) {
        environment.fogMode = VSceneEnvironment::FogMode::Exponential;
        environment.fogDensity = fDensity;
    }
}

uint8_t ToByte(float fChannel)
{
    return uint8_t(std::lround(std::clamp(fChannel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

VSceneEnvironment VSceneEnvironment::FromTimeOfDay(const VTimeOfDay& time, float fFogRange, float fFogDensity)
{
    const VTimeOfDay::SkyWeights weights = time.GetSkyWeights(1.0f);
    VSceneEnvironment environment;
    environment.skyColor = glm::mix(Blend(weights, kDaySky, kTwilightSky, kNightSky),
                                    Blend(weights, kOvercastDaySky, kOvercastTwilightSky, kOvercastNightSky),
                                    time.GetOvercast());
    environment.sunDirection = LightDirection(time);
    const VColorRef sun = time.GetSunColor();
    environment.sunColor = glm::vec3(sun.r, sun.g, sun.b) / 255.0f * HorizonFade(environment.sunDirection);
    environment.ambientColor = environment.skyColor * kAmbientShare;
    SetFog(environment, fFogRange, fFogDensity);
    return environment;
}

VSceneEnvironment VSceneEnvironment::FromScene()
{
    static const VSmartPtr<VTimeOfDay> s_spNoon = new VTimeOfDay;
    const VDeferredRenderer* pNode = VDeferredRenderer::GetActiveRendererNode();
    const VTimeOfDay* pTime = pNode && pNode->GetTimeOfDay() ? pNode->GetTimeOfDay() : s_spNoon.GetPtr();
    // The weather moves the time of day's fog range with the rain; the world's setting is the
    // fallback when nothing drives it.
    const float fRange =
        pTime->GetFogRange() > 0.0f ? pTime->GetFogRange() : VFogSettings::Instance().GetFogRange();
    return FromTimeOfDay(*pTime, fRange, pNode ? pNode->GetDepthFogDensity() : 0.0f);
}

VColorRef VSceneEnvironment::GetSkyColorRef() const
{
    return VColorRef(ToByte(skyColor.r), ToByte(skyColor.g), ToByte(skyColor.b));
}
