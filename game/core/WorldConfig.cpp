/*
 * Builds one WorldConfig from the world file, a section at a time, each by its own small reader.
 * Single values go through StringTable, which hides whether a key was there; values with four
 * view-distance steps go through ReadSteps, which records it, so that At can choose between the
 * file and a caller's fallback. The document lives only while ReadWorldConfig runs, and the result
 * is returned by value and keeps nothing of it.
 */
#include "game/core/WorldConfig.h"

#include "engine/base/VTypeVariableText.h"
#include "engine/base/XMLHelper.h"
#include "game/core/StringTable.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <tinyxml.h>

namespace {

constexpr const char* WORLD_CONFIG = "Config\\World.xml";

// Pairs a key of the file with the member that takes its value, so that one loop can fill the
// whole struct.
struct LightFadeKey
{
    const char* szKey;
    float WorldLightFades::*pValue;
};

// A new fade needs its member in WorldLightFades and a row here; without the row it stays at 0.
constexpr LightFadeKey LIGHT_FADE_KEYS[] = {
    {"ShadowFadeStart", &WorldLightFades::shadowFadeStart},
    {"ShadowFadeEnd", &WorldLightFades::shadowFadeEnd},
    {"LightFadeStart", &WorldLightFades::lightFadeStart},
    {"LightFadeEnd", &WorldLightFades::lightFadeEnd},
    {"CoronaScaleMultiplier", &WorldLightFades::coronaScaleMultiplier},
    {"FarConeFadeStart", &WorldLightFades::farConeFadeStart},
    {"FarConeFadeEnd", &WorldLightFades::farConeFadeEnd},
    {"NearConeFadeStart", &WorldLightFades::nearConeFadeStart},
    {"NearConeFadeEnd", &WorldLightFades::nearConeFadeEnd},
};

// Indexed from 0, so shadow detail 1 is entry 0, "Low". The order must match that of
// WorldShadows::levels.
const char* const SHADOW_LEVEL_SUFFIX[WorldShadows::LEVEL_COUNT] = {"Low", "Norm", "High"};

WorldSteps ReadSteps(TiXmlDocument& doc, const char* szKey)
{
    WorldSteps steps;
    TiXmlElement* root = doc.RootElement();
    TiXmlElement* values = root ? root->FirstChildElement("string") : nullptr;
    // Exchange_Floats is called directly because its result is needed: StringTable's getters would
    // give 0 both for a missing key and for a real 0.
    steps.bRead = XMLHelper::Exchange_Floats(values, szKey, steps.values, WorldSteps::COUNT, false);
    return steps;
}

WorldStreaming ReadStreaming(TiXmlDocument& doc)
{
    WorldStreaming streaming;
    streaming.loadedDistance = ReadSteps(doc, "ZoneLoadedDistance");
    streaming.cacheInMargin = ReadSteps(doc, "ZoneCacheInMargin");
    streaming.cacheOutMargin = ReadSteps(doc, "ZoneCacheOutMargin");
    streaming.timeBudget = StringTable::GetFloat(doc, "StreamingTimeBudget");
    return streaming;
}

WorldLightFades ReadLightFades(const TiXmlDocument& doc)
{
    WorldLightFades fades;
    for (const LightFadeKey& key : LIGHT_FADE_KEYS)
        fades.*key.pValue = StringTable::GetFloat(doc, key.szKey);
    return fades;
}

WorldShadows ReadShadows(const TiXmlDocument& doc)
{
    WorldShadows shadows;
    for (int i = 0; i < WorldShadows::LEVEL_COUNT; ++i) {
        // Joins name and level: for i = 1, "ShadowRange" becomes "ShadowRangeNorm". The temporary
        // string lives until the end of the full expression, so its c_str() is valid throughout
        // the getter's call.
        const auto key = [i](const char* szName) { return std::string(szName) + SHADOW_LEVEL_SUFFIX[i]; };
        WorldShadowLevel& level = shadows.levels[i];
        level.range = StringTable::GetFloat(doc, key("ShadowRange").c_str());
        level.textureSize = StringTable::GetInt(doc, key("ShadowTextureSize").c_str());
        level.sampleRadius1 = StringTable::GetFloat(doc, key("ShadowSampleRadius1").c_str());
        level.sampleRadius2 = StringTable::GetFloat(doc, key("ShadowSampleRadius2").c_str());
        level.offset = StringTable::GetFloat(doc, key("ShadowOffset").c_str());
    }
    shadows.fadeMultiplierLow = StringTable::GetFloat(doc, "ShadowFadeMultiplierLow");
    return shadows;
}

WorldToneMapping ReadToneMapping(const TiXmlDocument& doc)
{
    WorldToneMapping toneMapping;
    // GetToneMappingColor writes four floats, one more than the colour member holds, so they land
    // here first and the trailing 1 is dropped.
    float tint[4];
    StringTable::GetToneMappingColor(doc, tint);
    std::copy_n(tint, std::size(toneMapping.color), toneMapping.color);
    toneMapping.minMotionBlur = StringTable::GetFloat(doc, "MinMotionBlurFactor");
    toneMapping.maxMotionBlur = StringTable::GetFloat(doc, "MaxMotionBlurFactor");
    return toneMapping;
}

WorldView ReadView(TiXmlDocument& doc)
{
    WorldView view;
    view.nearClip = StringTable::GetFloat(doc, "NearClipDistance");
    view.farClip = ReadSteps(doc, "FarClipDistance");
    view.focusDepth = ReadSteps(doc, "FocusDepth");
    view.coronaFadeStart = StringTable::GetFloat(doc, "CoronaFadeStart");
    view.coronaFadeEnd = StringTable::GetFloat(doc, "CoronaFadeEnd");
    return view;
}

WorldFog ReadFog(TiXmlDocument& doc)
{
    WorldFog fog;
    fog.range = ReadSteps(doc, "FogRange");
    fog.rangeRain = ReadSteps(doc, "FogRangeRain");
    fog.density = StringTable::GetFloat(doc, "FogDensity");
    return fog;
}

WorldMap ReadMap(const TiXmlDocument& doc)
{
    WorldMap map;
    map.texture = StringTable::GetString(doc, "MapTexture");
    map.miniMapScale = StringTable::GetFloat(doc, "MiniMapScale");
    return map;
}

} // namespace

float WorldSteps::At(int iStep, float fallback) const
{
    // The step must be 0 to 3 and is not checked here. With 100, 200, 300 and 400 read, At(2, 50)
    // gives 300; with nothing read it gives 50.
    return bRead ? values[iStep] : fallback;
}

WorldConfig ReadWorldConfig()
{
    TiXmlDocument doc;
    // A failed load does not stop the reading: with no root element in the document, the numeric
    // getters give 0 and the steps stay unread.
    StringTable::Load(WORLD_CONFIG, doc);
    WorldConfig world;
    world.streaming = ReadStreaming(doc);
    world.lightFades = ReadLightFades(doc);
    world.shadows = ReadShadows(doc);
    world.toneMapping = ReadToneMapping(doc);
    world.view = ReadView(doc);
    world.fog = ReadFog(doc);
    world.map = ReadMap(doc);
    world.timeScale = StringTable::GetFloat(doc, "TimeScale");
    world.physicsInitialHeightOffset = StringTable::GetFloat(doc, "PhysicsInitialHeightOffset");
    VariableFromText(StringTable::GetString(doc, "UsePathSystem"), world.usePathSystem);
    return world;
}
