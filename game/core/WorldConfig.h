// The values of Config\World.xml: how the city streams, looks and runs. The game manager reads
// the file once at every scene load into GameManager::m_World, and the managers and cameras take
// their values from there. A key the file lacks or cannot give keeps its default here.
#pragma once

#include <string>

// A key with one value for each of the settings' four view-distance steps.
struct WorldSteps
{
    static constexpr int COUNT = 4;
    float values[COUNT] = {0, 0, 0, 0};
    bool bRead = false; // the file gave all four

    // The step's value, or the fallback when the file gave none.
    float At(int iStep, float fallback) const;

    bool operator==(const WorldSteps&) const = default;
};

// How far around the camera zones load and stay cached, and the streaming's time per frame.
struct WorldStreaming
{
    WorldSteps loadedDistance, cacheInMargin, cacheOutMargin;
    float timeBudget = 0.0f;

    bool operator==(const WorldStreaming&) const = default;
};

// Where the street lights' shadows, lights, coronas and cones fade.
struct WorldLightFades
{
    float shadowFadeStart = 0, shadowFadeEnd = 0, lightFadeStart = 0, lightFadeEnd = 0;
    float coronaScaleMultiplier = 0, farConeFadeStart = 0, farConeFadeEnd = 0;
    float nearConeFadeStart = 0, nearConeFadeEnd = 0;

    bool operator==(const WorldLightFades&) const = default;
};

// The shadow map of one of the settings' shadow details.
struct WorldShadowLevel
{
    float range = 0.0f;
    int textureSize = 0;
    float sampleRadius1 = 0.0f, sampleRadius2 = 0.0f;
    float offset = 0.0f;

    bool operator==(const WorldShadowLevel&) const = default;
};

struct WorldShadows
{
    // Shadow details 1 to 3; the file's keys end in "Low", "Norm" and "High".
    static constexpr int LEVEL_COUNT = 3;
    WorldShadowLevel levels[LEVEL_COUNT];
    float fadeMultiplierLow = 0.0f; // of the street lights' shadows, when stencil shadows are on

    bool operator==(const WorldShadows&) const = default;
};

// The tint of the tone mapping, and the motion blur between a standing and a flat-out vehicle.
struct WorldToneMapping
{
    float color[3] = {0, 0, 0}; // 0 to 255
    float minMotionBlur = 0.0f, maxMotionBlur = 0.0f;

    bool operator==(const WorldToneMapping&) const = default;
};

// The clip planes, the depth of field's focus and the coronas' fade.
struct WorldView
{
    float nearClip = 0.0f;
    WorldSteps farClip, focusDepth;
    float coronaFadeStart = 0.0f, coronaFadeEnd = 0.0f;

    bool operator==(const WorldView&) const = default;
};

// The fog's range in clear weather and in rain, and the depth fog's density.
struct WorldFog
{
    WorldSteps range, rangeRain;
    float density = 0.0f;

    bool operator==(const WorldFog&) const = default;
};

// The city map's picture and the minimap's scale.
struct WorldMap
{
    std::string texture;
    float miniMapScale = 0.0f;

    bool operator==(const WorldMap&) const = default;
};

struct WorldConfig
{
    WorldStreaming streaming;
    WorldLightFades lightFades;
    WorldShadows shadows;
    WorldToneMapping toneMapping;
    WorldView view;
    WorldFog fog;
    WorldMap map;
    float timeScale = 0.0f;                  // game time per real time
    float physicsInitialHeightOffset = 0.0f; // added to z where a physics body is first made
    bool usePathSystem = false;              // the world reads its path network

    bool operator==(const WorldConfig&) const = default;
};

// Config\World.xml as it stands now; the string table reports a file it cannot open.
WorldConfig ReadWorldConfig();
