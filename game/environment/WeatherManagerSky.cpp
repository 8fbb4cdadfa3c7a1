// WeatherManager's part that the player sees: the eight-layer sky, the overcast sky dimming
// shadows, glare, glow and rim light and pulling in the fog, the street lights and their
// distance fades, the night glow of lit windows and lamps, and wet street shaders.
#include "game/environment/WeatherManager.h"

#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VTimer.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisLightSource_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisSky_cl.h"
#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"
#include "engine/core/VisSurface_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VDeferredShadingRimLight.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VSunGlare.h"
#include "engine/effects/VTimeOfDay.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/environment/VProceduralWindowPostprocessor.h"
#include "game/gameplay/DistanceLightComponent.h"
#include "game/gameplay/RainBoxComponent.h"
#include "game/gameplay/VegetationComponent.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int SKY_LAYER_COUNT = 8;
constexpr float SKY_LAYER_FACTOR = 1.0f;
constexpr float SKY_WEIGHT_FACTOR = 1.0f;
constexpr float MIN_SHADOW_RANGE = 1.0f;
constexpr int VIEW_DISTANCE_STEPS = 4;
constexpr const char* STREET_EFFECT = "InitialPass_Diff_Spec";
constexpr const char* GLOW_PARAMETER = "glowstrength";
constexpr float NEVER_FADES = 1e9f;

// Right, left, front, back and top of each layer; the dawn and dusk pictures were drawn turned.
constexpr const char* kSkyFaces[SKY_LAYER_COUNT][5] = {
    {"Sky\\day_right.dds", "Sky\\day_left.dds", "Sky\\day_front.dds", "Sky\\day_back.dds",
     "Sky\\day_top.dds"},
    {"Sky\\sunrise_front.dds", "Sky\\sunrise_back.dds", "Sky\\sunrise_left.dds", "Sky\\sunrise_right.dds",
     "Sky\\sunrise_top-270.dds"},
    {"Sky\\night_right.dds", "Sky\\night_left.dds", "Sky\\night_front.dds", "Sky\\night_back.dds",
     "Sky\\night_top.dds"},
    {"Sky\\sunset_back.dds", "Sky\\sunset_front.dds", "Sky\\sunset_right.dds", "Sky\\sunset_left.dds",
     "Sky\\sunset_top_90.dds"},
    {"Sky\\rain_right.dds", "Sky\\rain_left.dds", "Sky\\rain_front.dds", "Sky\\rain_back.dds",
     "Sky\\rain_top.dds"},
    {"Sky\\rain_sunset_right.dds", "Sky\\rain_sunset_left.dds", "Sky\\rain_sunset_front.dds",
     "Sky\\rain_sunset_back.dds", "Sky\\rain_sunset_top.dds"},
    {"Sky\\rain_night_right.dds", "Sky\\rain_night_left.dds", "Sky\\rain_night_front.dds",
     "Sky\\rain_night_back.dds", "Sky\\rain_night_top.dds"},
    {"Sky\\rain_sunset_right.dds", "Sky\\rain_sunset_left.dds", "Sky\\rain_sunset_front.dds",
     "Sky\\rain_sunset_back.dds", "Sky\\rain_sunset_top.dds"},
};

// Which street lights get which fades: the toggle lights lose their shadows, the far lights keep
// their cones at any distance and fade the near cone between the two clip distances.
enum class LightKind
{
    Toggle,
    Special,
    FarDistance
};

struct LightRow
{
    const char* szKey;
    LightKind kind;
};

constexpr LightRow kLightRows[] = {
    {"ToggleLight_Corona", LightKind::Toggle},
    {"ToggleLight_NoCorona", LightKind::Toggle},
    {"night_light_special", LightKind::Special},
    {"far_distance_light", LightKind::FarDistance},
};

constexpr const char* kNightLightMeshKeys[] = {"night_light", "street_night_light"};
constexpr const char* STREET_MESH_KEY = "street";
constexpr const char* RAIN_WINDOW_KEY = "rain_window";
constexpr const char* kVegetationKeys[] = {"tree", "bush", "flower"};
constexpr const char* RAIN_BOX_KEY = "rainbox";

// Distances are stored squared; the square root of the square is never negative.
float Distance(float fSquared)
{
    return std::sqrt(std::max(0.0f, fSquared));
}

// The scene's elements of class T with the key, compared as the scene's keys are (ignoring case).
template <class T> std::vector<T*> FindByKey(const char* szKey)
{
    return VisSceneElementManager::Instance().FindElementsOfTypeByKey<T>(szKey, true);
}

// A zone that unloads takes its meshes out of the scene; a list never touches one of those.
void DropMeshesOutsideScene(WeatherManager::MeshList& list)
{
    std::erase_if(list, [](const VSmartPtr<VisStaticMeshInstance_cl>& p) { return !p->IsInScene(); });
}

template <class Visit> void ForEachTechnique(WeatherManager::MeshList& list, Visit visit)
{
    DropMeshesOutsideScene(list);
    for (const VSmartPtr<VisStaticMeshInstance_cl>& pMesh : list)
        for (int i = 0; i < pMesh->GetSubmeshInstanceCount(); ++i) {
            VisSurface_cl* pSurface = pMesh->GetSubmeshInstance(i)->GetSurface();
            if (VCompiledTechnique* pTechnique = pSurface ? pSurface->GetTechnique() : nullptr)
                visit(*pTechnique);
        }
}

// "%f" as printf writes it, in the C locale whatever the process locale is.
std::string FixedSix(float fValue)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, fValue, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

int ViewDistanceStep()
{
    // The table has one fog range per step; a hand-edited setting outside it takes the nearest.
    const int step = g_pGameApp ? g_pGameApp->m_Settings.ViewDistance : 0;
    return std::clamp(step, 0, VIEW_DISTANCE_STEPS - 1);
}

} // namespace

void WeatherManager::CreateSky()
{
    m_pTimeOfDay->SetDrivesSky(false);
    m_spSky = new VisSky_cl(1);
    m_spSky->SetLayerCount(SKY_LAYER_COUNT);
    for (int layer = 0; layer < SKY_LAYER_COUNT; ++layer) {
        const char* const* faces = kSkyFaces[layer];
        m_spSky->SetLayerMapping(layer, VisSky_cl::MAPPING_CUBEMAP, SKY_LAYER_FACTOR);
        m_spSky->SetLayerCubeMap(layer, faces[0], faces[1], faces[2], faces[3], faces[4], nullptr);
    }
    const VTimeOfDay::SkyWeights weights = m_pTimeOfDay->GetSkyWeights(SKY_WEIGHT_FACTOR);
    m_spSky->SetLayerWeight(1, weights.m_fSunrise);
    m_spSky->SetLayerWeight(2, weights.m_fNight);
    m_spSky->SetLayerWeight(3, weights.m_fSunset);
    for (int layer = 4; layer < SKY_LAYER_COUNT; ++layer)
        m_spSky->SetLayerWeight(layer, 0.0f);
    VisSky_cl::SetActiveSky(m_spSky.GetPtr());
}

void WeatherManager::UpdateSkyAndLighting()
{
    UpdateOvercast(VTimer::Instance().GetTimeDifference());
    UpdateSkyWeights();
    ApplyOvercastToLighting();
}

void WeatherManager::UpdateOvercast(float fTimeDifference)
{
    // An infinite rate clouds the sky over at once, even in a frame without time.
    const float step = fTimeDifference * m_fOvercastRate;
    const float fBefore = m_fWeatherTransition;
    if (m_iWeatherState == WEATHER_RAIN) {
        if (m_fWeatherTransition < 1.0f)
            m_fWeatherTransition = RampTowards(m_fWeatherTransition, 1.0f, step);
    } else if (m_fRainFade == 0.0f) {
        m_fWeatherTransition = RampTowards(m_fWeatherTransition, 0.0f, step);
    }
    // The change runs on frame time: whoever waits for the sky (the window tests) waits for this.
    if (m_fWeatherTransition != fBefore && (m_fWeatherTransition == 1.0f || m_fWeatherTransition == 0.0f))
        VMessageLog::SystemMessage(m_fWeatherTransition == 1.0f ? "The sky is overcast"
                                                                : "The sky has cleared");
}

void WeatherManager::UpdateSkyWeights()
{
    if (!m_spSky || !m_pTimeOfDay)
        return;
    const float w = m_fWeatherTransition;
    const VTimeOfDay::SkyWeights s = m_pTimeOfDay->GetSkyWeights(SKY_WEIGHT_FACTOR);
    // The day's share of the sky: what the dawn, dusk and night leave of it.
    const float day = std::max(0.0f, 1.0f - (s.m_fSunrise + s.m_fSunset + s.m_fNight));
    // Layers 1 to 7: sunrise, night, sunset, then the rainy day, dawn, night and dusk.
    const float layerWeights[SKY_LAYER_COUNT - 1] = {
        s.m_fSunrise, s.m_fNight, s.m_fSunset, day * w, s.m_fSunrise * w, s.m_fNight * w, s.m_fSunset * w};
    for (int layer = 1; layer < SKY_LAYER_COUNT; ++layer)
        m_spSky->SetLayerWeight(layer, layerWeights[layer - 1]);
}

void WeatherManager::ApplyOvercastToLighting()
{
    const float clear = 1.0f - m_fWeatherTransition;
    if (m_pDeferredRenderer)
        m_pDeferredRenderer->SetShadowRange(std::max(MIN_SHADOW_RANGE, clear * m_fShadowRange));
    if (m_pSunGlare)
        m_pSunGlare->SetStrength(clear * m_fSavedGlareStrength / VSunGlare::FULL_STRENGTH);
    if (m_pGlow) {
        float parameters[VPostProcessGlow::PARAMETER_COUNT];
        m_pGlow->GetGlowParameters(parameters);
        parameters[2] = clear * m_fSavedGlowStrength;
        m_pGlow->SetGlowParameters(parameters);
    }
    if (m_pRimLight)
        m_pRimLight->SetStrength(clear * m_fSavedRimLightStrength);
    if (m_pTimeOfDay) {
        const int v = ViewDistanceStep();
        m_pTimeOfDay->SetFogRange(m_vFogRangeRain[v] + (m_vFogRange[v] - m_vFogRangeRain[v]) * clear);
        // The scene's fog and ambient light grey with the clouds, as the sky's pictures do.
        m_pTimeOfDay->SetOvercast(m_fWeatherTransition);
    }
}

void WeatherManager::CollectLights()
{
    AttachDistanceLights();
    m_pNightLightMeshes = std::make_unique<MeshList>();
    for (const char* szKey : kNightLightMeshKeys)
        for (VisStaticMeshInstance_cl* pMesh : FindByKey<VisStaticMeshInstance_cl>(szKey))
            m_pNightLightMeshes->emplace_back(pMesh);
    m_pNightLightMeshes->shrink_to_fit();
    CollectRainWindows();
    const float t = m_fTimeOfDay;
    m_bLightsOn = t >= m_fLightsOnTime || t < m_fLightsOffTime;
    SetNightGlow(m_bLightsOn);
}

void WeatherManager::AttachDistanceLights()
{
    for (const LightRow& row : kLightRows) {
        for (VisLightSource_cl* pLight : FindByKey<VisLightSource_cl>(row.szKey)) {
            // A light handled at an earlier zone load keeps the component it has.
            if (pLight->GetComponentCount() > 0)
                continue;
            auto* pComponent = new DistanceLightComponent;
            pComponent->m_fLightFadeStart = Distance(m_fMinLightVisibleDistanceSq);
            pComponent->m_fLightFadeEnd = Distance(
                row.kind == LightKind::Toggle ? m_fMaxLightVisibleDistanceSq : m_fMaxSpecialLightDistanceSq);
            const bool far = row.kind == LightKind::FarDistance;
            pComponent->m_fFarConeFadeStart = far ? NEVER_FADES : Distance(m_fMinLightConeVisibleDistanceSq);
            pComponent->m_fFarConeFadeEnd = far ? NEVER_FADES : Distance(m_fMaxLightConeVisibleDistanceSq);
            if (far) {
                pComponent->m_fNearConeFadeStart = Distance(m_fFarDistanceLightFarClipSq);
                pComponent->m_fNearConeFadeEnd = Distance(m_fFarDistanceLightNearClipSq);
            }
            pComponent->m_bIsNightLight = true;
            if (row.kind == LightKind::Toggle)
                pLight->SetFlag_CastShadows(false, false);
            pLight->AddComponent(pComponent);
        }
    }
}

void WeatherManager::CollectRainWindows()
{
    VProceduralWindowPostprocessor* pWindows = GameManager::Instance().m_pWindowPostprocessor;
    if (!pWindows)
        return;
    pWindows->ClearStaticGlass();
    for (VisStaticMeshInstance_cl* pMesh : FindByKey<VisStaticMeshInstance_cl>(RAIN_WINDOW_KEY))
        pWindows->AddStaticGlass(pMesh);
}

void WeatherManager::ReleaseNightLights()
{
    m_pNightLightMeshes.reset();
}

void WeatherManager::SetNightGlow(bool bOn)
{
    if (!m_bDeferredMode || !m_pNightLightMeshes)
        return;
    const float glow[4] = {bOn ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
    ForEachTechnique(*m_pNightLightMeshes, [&](VCompiledTechnique& technique) {
        if (!VStringUtil::EqualsNoCase(technique.GetSourceEffectName(), m_sShaderName))
            return;
        for (int p = 0; p < technique.GetPassCount(); ++p)
            technique.GetPass(p)->SetParameter(GLOW_PARAMETER, glow);
    });
}

void WeatherManager::AddVegetationComponents()
{
    for (const char* szKey : kVegetationKeys)
        for (VisStaticMeshInstance_cl* pMesh : FindByKey<VisStaticMeshInstance_cl>(szKey))
            if (!pMesh->FindComponent<VegetationComponent>())
                pMesh->AddComponent(new VegetationComponent);
}

void WeatherManager::AddRainBoxComponents()
{
    for (VisBaseEntity_cl* pEntity : VisEntityManager::Instance().GetEntities())
        if (VStringUtil::EqualsNoCase(pEntity->GetObjectKey(), RAIN_BOX_KEY) &&
            !pEntity->FindComponent<RainBoxComponent>())
            pEntity->AddComponent(new RainBoxComponent);
}

void WeatherManager::CollectStreets()
{
    m_pStreetMeshes = std::make_unique<MeshList>();
    for (VisStaticMeshInstance_cl* pMesh : FindByKey<VisStaticMeshInstance_cl>(STREET_MESH_KEY))
        m_pStreetMeshes->emplace_back(pMesh);
}

void WeatherManager::ReleaseStreets()
{
    m_pStreetMeshes.reset();
}

void WeatherManager::UpdateStreetWetness()
{
    if (!m_pStreetMeshes || m_pStreetMeshes->empty())
        return;
    const std::string wet = FixedSix(m_fStreetWetness) + ", 20.0, 0.0, 0.0";
    const std::string dry = FixedSix(1.0f - m_fStreetWetness);
    ForEachTechnique(*m_pStreetMeshes, [&](VCompiledTechnique& technique) {
        for (int p = 0; p < technique.GetPassCount(); ++p) {
            VCompiledShaderPass* pPass = technique.GetPass(p);
            if (std::strcmp(pPass->GetSourceEffectName(), STREET_EFFECT) != 0)
                continue;
            pPass->SetParameterFromText("MaterialParams", wet.c_str());
            pPass->SetParameterFromText("GlobalAmbientMultiplier", dry.c_str());
        }
    });
}
