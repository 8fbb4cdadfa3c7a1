// WeatherManager's part that reads Config\Light.xml, Config\Weather.xml (with the rain and storm
// sounds it names) and takes the weather's values of Config\World.xml from the scene load's.
#include "game/environment/WeatherManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/XMLHelper.h"
#include "engine/effects/VTimeOfDay.h"
#include "engine/sound/VSoundManager.h"
#include "engine/sound/VSoundObject.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tinyxml.h>

namespace {

// Both loaders walk key tables and write straight into the manager's fields. Light.xml is read
// element by element here, while every Weather.xml value comes through StringTable.
constexpr const char* LIGHT_CONFIG = "Config\\Light.xml";
constexpr const char* WEATHER_CONFIG = "Config\\Weather.xml";
// The ambience loops: kept, looping and silent until the rain asks for them.
constexpr int SOUND_RESOURCE_FLAGS = 0;
constexpr int SOUND_INSTANCE_FLAGS = 21;
constexpr int SOUND_PRIORITY = 128;

// Tells LoadLightConfig how to convert a number before storing it. Squared distances are turned
// back by Distance in the sky part, so the sign is lost on the way: -5 is stored as 25 and comes
// back as 5.
enum class LightValue
{
    Hours,   // hours of the day, stored as a fraction of a day
    Squared, // a distance, stored squared
};

// Ties a key to its field through a pointer to member, so one loop can fill them all. A new light
// value needs a row in the table and a float field that WeatherManager has or inherits.
struct LightKey
{
    const char* szKey;
    LightValue kind;
    float WeatherManager::*pField;
};

// In the order the file is read.
constexpr LightKey kLightKeys[] = {
    {"TimeToTurnLightsOn", LightValue::Hours, &WeatherManager::m_fLightsOnTime},
    {"TimeToTurnLightsOff", LightValue::Hours, &WeatherManager::m_fLightsOffTime},
    {"MinLightConeVisibleDistance", LightValue::Squared, &WeatherManager::m_fMinLightConeVisibleDistanceSq},
    {"MaxLightConeVisibleDistance", LightValue::Squared, &WeatherManager::m_fMaxLightConeVisibleDistanceSq},
    {"MaxLightVisibleDistance", LightValue::Squared, &WeatherManager::m_fMaxLightVisibleDistanceSq},
    {"MinLightVisibleDistance", LightValue::Squared, &WeatherManager::m_fMinLightVisibleDistanceSq},
    {"MoonFadeInStart", LightValue::Hours, &WeatherManager::m_fMoonFadeInStart},
    {"MoonFadeInFinish", LightValue::Hours, &WeatherManager::m_fMoonFadeInFinish},
    {"MoonFadeOutStart", LightValue::Hours, &WeatherManager::m_fMoonFadeOutStart},
    {"MoonFadeOutFinish", LightValue::Hours, &WeatherManager::m_fMoonFadeOutFinish},
    {"MaxSpecialLightDistance", LightValue::Squared, &WeatherManager::m_fMaxSpecialLightDistanceSq},
    {"FarDistanceLightNearClip", LightValue::Squared, &WeatherManager::m_fFarDistanceLightNearClipSq},
    {"FarDistanceLightFarClip", LightValue::Squared, &WeatherManager::m_fFarDistanceLightFarClipSq},
};
constexpr const char* SHADER_KEY = "Shader";

// Turns hours into a fraction of a day and clamps it: 6 gives 0.25, -2 gives 0 and 30 gives 1.
float HoursToDay(float fHours)
{
    return std::clamp(fHours * WeatherManager::GAME_HOUR, 0.0f, 1.0f);
}

float Unit(float fValue)
{
    return std::clamp(fValue, 0.0f, 1.0f);
}

// Gives null for a document without a root as well as for a missing element, so a file that did
// not load needs no branch of its own in the loop.
TiXmlElement* LightElement(TiXmlDocument& doc, const char* szKey)
{
    TiXmlElement* root = doc.RootElement();
    return root ? root->FirstChildElement(szKey) : nullptr;
}

struct WeatherSoundKey
{
    const char* szKey;
    WeatherManager::Sound slot;
};

// Each row names its slot, so the rows may be reordered without moving a sound to another slot.
// The key strings must match the file letter for letter, "Appartement" included.
constexpr WeatherSoundKey kSoundKeys[] = {
    {"RainSound", WeatherManager::SOUND_RAIN},
    {"RainSoundInsideVehicle", WeatherManager::SOUND_RAIN_INSIDE_VEHICLE},
    {"RainSoundInsideAppartement", WeatherManager::SOUND_RAIN_INSIDE_APARTMENT},
    {"StormSound", WeatherManager::SOUND_STORM},
    {"StormSoundIndoor", WeatherManager::SOUND_STORM_INDOOR},
};

// Unit-interval keys of Weather.xml, in reading order.
struct UnitKey
{
    const char* szKey;
    float WeatherManager::*pField;
};

constexpr UnitKey kChanceKeys[] = {
    {"Intensity", &WeatherManager::m_fRainIntensity},
    {"MinIntensity", &WeatherManager::m_fMinIntensity},
    {"RainProbability", &WeatherManager::m_fRainProbability},
    {"SnowProbability", &WeatherManager::m_fSnowProbability},
    {"StormProbability", &WeatherManager::m_fStormProbability},
};

// Plain floats of Weather.xml after the changing time, in reading order.
constexpr UnitKey kFadeKeys[] = {
    {"RainFadeInTime", &WeatherManager::m_fRainFadeInTime},
    {"RainFadeOutTime", &WeatherManager::m_fRainFadeOutTime},
    {"StreetWetTime", &WeatherManager::m_fStreetWetTime},
    {"StreetDryTime", &WeatherManager::m_fStreetDryTime},
    {"MinStormTime", &WeatherManager::m_fMinStormTime},
    {"MaxStormTime", &WeatherManager::m_fMaxStormTime},
    {"MinStormStrength", &WeatherManager::m_fMinStormStrength},
    {"MaxStormStrength", &WeatherManager::m_fMaxStormStrength},
};

} // namespace

// A failed load is logged and the loop still runs. With no root each lookup gives null, and a key
// whose read fails leaves its field as it was.
void WeatherManager::LoadLightConfig()
{
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, LIGHT_CONFIG))
        VMessageLog::SystemMessage("WeatherManager - cannot open: %s", LIGHT_CONFIG);
    for (const LightKey& key : kLightKeys) {
        // The number is read into a local because the field holds the converted form; a failed
        // read then skips the store.
        float value = 0.0f;
        if (!XMLHelper::Exchange_Float(LightElement(doc, key.szKey), "value", value, false))
            continue;
        // With hours, 18 is stored as 0.75; with a distance, 50 is stored as 2500.
        this->*key.pField = key.kind == LightValue::Hours ? HoursToDay(value) : value * value;
    }
    // SetNightGlow compares this name, ignoring case, with each technique's source effect, so it
    // decides which materials light up at night.
    XMLHelper::Exchange_VString(LightElement(doc, SHADER_KEY), "value", m_sShaderName, false);
}

// Loading also sets the clock back to the start time and replaces the ambience sounds, so a call
// in mid-game is more than a refresh of settings. An existing rain group keeps its drop count, box
// size and wind until CreateRainParticles runs again.
void WeatherManager::LoadWeatherConfig()
{
    TiXmlDocument doc;
    StringTable::Load(WEATHER_CONFIG, doc);
    m_fStartTime = HoursToDay(StringTable::GetFloat(doc, "StartTime"));
    // The manager's own clock is set in either mode; the time-of-day object follows only in
    // deferred mode and once it has been found.
    m_fTimeOfDay = m_fStartTime;
    if (m_bDeferredMode && m_pTimeOfDay)
        m_pTimeOfDay->SetTime(m_fTimeOfDay);
    m_fSunRiseTime = HoursToDay(StringTable::GetFloat(doc, "SunRiseTime"));
    m_fSunSetTime = HoursToDay(StringTable::GetFloat(doc, "SunSetTime"));
    for (const UnitKey& key : kChanceKeys)
        this->*key.pField = Unit(StringTable::GetFloat(doc, key.szKey));
    // The keys are spelled so in every Weather.xml there is.
    m_fMinWeatherPeriod = std::max(0.0f, StringTable::GetFloat(doc, "MinWeatherPeroid")) * GAME_HOUR;
    // Periods have a floor of 0 but, unlike HoursToDay, no upper limit, so 36 hours becomes 1.5
    // days.
    m_fMaxWeatherPeriod = std::max(0.0f, StringTable::GetFloat(doc, "MaxWeatherPeroid")) * GAME_HOUR;
    m_fWeatherSteadiness = Unit(StringTable::GetFloat(doc, "WeatherSteadiness"));
    m_iParticleCount = StringTable::GetInt(doc, "ParticleCount");
    m_fWeatherBoxSize = StringTable::GetFloat(doc, "WeatherBoxSize");
    m_bDynamicWind = StringTable::GetBool(doc, "DynamicWind");
    m_fMaxWindVelocity = StringTable::GetFloat(doc, "MaxWindVelocity");
    m_vWind[0] = StringTable::GetFloat(doc, "WindVelocityX");
    m_vWind[1] = StringTable::GetFloat(doc, "WindVelocityY");
    // No changing time (or none worth waiting for) switches the sky at once.
    const float changingTime = StringTable::GetFloat(doc, "WeatherChangingTime");
    // UpdateOvercast multiplies this rate by the frame's time difference: a changing time of 20
    // gives 0.05, so a frame of 0.1 moves the sky by 0.005. Infinity stands in for the division by
    // zero.
    m_fOvercastRate = changingTime > 0.0f ? 1.0f / changingTime : std::numeric_limits<float>::infinity();
    for (const UnitKey& key : kFadeKeys)
        this->*key.pField = StringTable::GetFloat(doc, key.szKey);
    CreateSounds(doc);
}

// Fills one slot for each key that names a file. A slot may end up null, because the key is empty
// or no instance was created, so its users must check.
void WeatherManager::CreateSounds(const TiXmlDocument& doc)
{
    // Emptying the slots first matters for the keys skipped below: a key that no longer names a
    // file leaves null, not the previous sound.
    ReleaseSounds();
    VSoundManager& sounds = VSoundManager::Instance();
    for (const WeatherSoundKey& key : kSoundKeys) {
        const std::string file = StringTable::GetString(doc, key.szKey);
        if (file.empty())
            continue;
        VSoundObject* pSound = sounds.CreateSoundInstance(file.c_str(), SOUND_RESOURCE_FLAGS,
                                                          SOUND_INSTANCE_FLAGS, SOUND_PRIORITY);
        if (pSound)
            pSound->SetGroup(VSoundManager::GROUP_AMBIENT);
        m_Sounds[key.slot] = pSound;
    }
}

// Disposes of each sound before letting go of the reference, since dropping a smart pointer gives
// up just this one hold. The slots end up null, so a second call does nothing.
void WeatherManager::ReleaseSounds()
{
    for (VSmartPtr<VSoundObject>& pSound : m_Sounds) {
        if (pSound)
            pSound->Dispose();
        pSound = nullptr;
    }
}

void WeatherManager::TakeWorldValues()
{
    const WorldConfig& world = GameManager::Instance().m_World;
    // A world without the fog's ranges keeps the ones it had.
    if (world.fog.range.bRead)
        std::copy_n(world.fog.range.values, WorldSteps::COUNT, m_vFogRange);
    // Checked apart from the dry range, so a world that gives one of the two replaces that one
    // alone. ApplyOvercastToLighting blends the pair at the same view-distance step.
    if (world.fog.rangeRain.bRead)
        std::copy_n(world.fog.rangeRain.values, WorldSteps::COUNT, m_vFogRangeRain);
    m_fTimeScale = world.timeScale;
}
