// The deferred renderer's time of day: the hour as a fraction of a day (0 midnight, 0.5 noon),
// sunrise, sunset, the fog range and the overcast, and the sky weights that follow from them. The renderer
// lights by it; headless it is this state and the weight rule, the same in every back-end.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VColorRef.h"

class VTimeOfDay : public VRefCounter
{
public:
    // Dawn and dusk last an hour either side of sunrise and sunset.
    static constexpr float TWILIGHT = 1.0f / 24.0f;

    struct SkyWeights
    {
        float m_fDay = 0.0f;
        float m_fSunrise = 0.0f;
        float m_fSunset = 0.0f;
        float m_fNight = 0.0f;
    };

    VTimeOfDay() = default;

    // A time of day brought into [0, 1), so that 1.25 and -0.75 are both 6 o'clock.
    static float Wrap(float fTime);

    // Values that are not finite are ignored; others are kept as given.
    void SetTime(float fTime);
    float GetTime() const { return m_fTime; }
    void SetSunriseTime(float fTime);
    float GetSunriseTime() const { return m_fSunriseTime; }
    void SetSunsetTime(float fTime);
    float GetSunsetTime() const { return m_fSunsetTime; }
    void SetFogRange(float fRange);
    float GetFogRange() const { return m_fFogRange; }
    // How far clouds cover the sky, kept in [0, 1]: the scene's sky colour, fog and ambient light
    // turn grey with it. Whoever clouds the sky over (the weather) sets it.
    void SetOvercast(float fOvercast);
    float GetOvercast() const { return m_fOvercast; }

    // While set the time of day draws its own single-layer sky; a game that builds a layered sky
    // clears it.
    void SetDrivesSky(bool bDrives) { m_bDrivesSky = bDrives; }
    bool DrivesSky() const { return m_bDrivesSky; }

    // Each weight in [0, fFactor]: sunrise and sunset peak at their times and are gone an hour
    // away; night is full an hour outside the day; day is what the three leave of fFactor.
    SkyWeights GetSkyWeights(float fFactor) const;

    // The sun's light by day, reddened at dawn and dusk, the moon's by night.
    VColorRef GetDaylightColor() const;
    // What the sun lights the scene with: the daylight colour as the handlers of the sun-colour
    // event leave it.
    VColorRef GetSunColor() const;

protected:
    ~VTimeOfDay() override = default;

private:
    float m_fTime = 0.5f;
    float m_fSunriseTime = 0.25f;
    float m_fSunsetTime = 0.75f;
    float m_fFogRange = 0.0f;
    float m_fOvercast = 0.0f;
    bool m_bDrivesSky = true;
};
