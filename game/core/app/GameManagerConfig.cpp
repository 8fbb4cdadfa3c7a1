// GameManager's part that reads and applies Config\Game.xml, the user folders, the render modes
// and the keys of Config\World.xml applied at every scene load.
#include "game/core/app/GameManager.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/base/VSystemFolders.h"
#include "engine/base/VUnits.h"
#include "engine/base/XMLHelper.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisDebugDraw.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"
#include "engine/effects/CubeMapHandle_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VFogSettings.h"
#include "engine/effects/VPostProcessDepthOfField.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VPostProcessSSAO.h"
#include "engine/effects/VPostProcessToneMapping.h"
#include "engine/effects/VTextureSettings.h"
#include "engine/effects/VisMirror_cl.h"
#include "engine/physics/vPhysXModule.h"
#include "engine/sound/VSoundManager.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/SceneManager.h"
#include "game/environment/VProceduralWindowPostprocessor.h"
#include "game/environment/WeatherManager.h"
#include "game/gameplay/FarClipComponent.h"
#include "game/population/AIManager.h"
#include "game/population/Player.h"
#include "game/ui/HUDContext.h"
#include "game/ui/MiniMapManager.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/VehicleBaseData.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr const char* DEFAULT_SETTINGS_FOLDER = "..\\System";
constexpr const char* DEFAULT_SAVES_FOLDER = "..\\Saves";
constexpr const char* SPECIAL_ZONE = "MessehalleIndoor";
constexpr float ALWAYS_LOADED = -1.0f;
constexpr float PERCENT = 0.01f;
constexpr int FILTER_TRILINEAR = 7;
constexpr int FILTER_ANISOTROPIC = 8;
// Used when Config\World.xml lacks a zone key.
constexpr float DEFAULT_ZONE_LOADED = 20000.0f;
constexpr float DEFAULT_ZONE_CACHE_IN = 25000.0f;
constexpr float DEFAULT_ZONE_CACHE_OUT = 30000.0f;

// The renderer's light shadow quality for each of the settings' shadow details.
const int SHADOW_QUALITY[WorldShadows::LEVEL_COUNT] = {0, 2, 3};

int ViewDistanceStep()
{
    return g_pGameApp ? std::clamp(g_pGameApp->m_Settings.ViewDistance, 0, 3) : 0;
}

// The settings' view-distance step's value, or the fallback when the file gave none.
float StepValue(const WorldSteps& steps, float fallback)
{
    return steps.At(ViewDistanceStep(), fallback);
}

std::string ZoneName(const VisZoneResource_cl& zone)
{
    std::string file = zone.GetFileName();
    while (!file.empty() && (file.front() == '\\' || file.front() == '/'))
        file.erase(0, 1);
    return VStringUtil::FileNameWithoutExtension(file);
}

VPostProcessToneMapping* ToneMapping()
{
    return VDeferredRenderer::GetRendererNode().GetToneMapping();
}

void ApplyShadows(const WorldShadows& shadows, const GameSettings& settings, VDeferredRenderer& renderer)
{
    if (settings.ShadowMapDetail == 0) {
        renderer.SetShadowsEnabled(false);
        return;
    }
    if (settings.ShadowMapDetail < 1 || settings.ShadowMapDetail > WorldShadows::LEVEL_COUNT)
        return;
    const int q = settings.ShadowMapDetail - 1;
    const WorldShadowLevel& level = shadows.levels[q];
    renderer.SetShadowsEnabled(true);
    renderer.SetLightShadowQuality(SHADOW_QUALITY[q]);
    // The renderer starts from the base range too, since the weather takes it from there.
    WeatherManager::Instance().m_fShadowRange = level.range;
    renderer.SetShadowRange(level.range);
    renderer.SetShadowMapSize(level.textureSize);
    renderer.SetShadowValue(2);
    renderer.SetLightShadowSampleRadii(level.sampleRadius1, level.sampleRadius2);
    renderer.SetShadowOffset(level.offset);
}

void ApplyToneMapping(const WorldToneMapping& world, const GameSettings& settings, float motion)
{
    VPostProcessToneMapping* toneMapping = ToneMapping();
    if (!toneMapping)
        return;
    const auto channel = [](float v) { return uint8_t(std::clamp(int(v), 0, 255)); };
    const VColorRef tint(channel(world.color[0]), channel(world.color[1]), channel(world.color[2]), 255);
    toneMapping->SetToneMapping(toneMapping->GetType(), toneMapping->GetSaturation(), settings.Contrast,
                                settings.Brightness, tint, motion);
}

void ApplyView(const WorldView& view, const GameSettings& settings, VDeferredRenderer& renderer)
{
    VisRenderContext_cl::GetMainRenderContext().SetClipPlanes(view.nearClip, StepValue(view.farClip, 0.0f));
    // This is the city's view now: the far clips restore it, not one taken before.
    FarClipComponent::ForgetCityView();
    if (VPostProcessDepthOfField* dof = renderer.GetDepthOfField()) {
        const float parameters[3] = {0.0f, StepValue(view.focusDepth, 0.0f), 3.0f};
        dof->SetParameters(parameters);
        dof->SetActive(settings.DepthOfField);
    }
    renderer.SetCoronaFade(view.coronaFadeStart, view.coronaFadeEnd);
}

void ApplyFog(const WorldFog& fog, VDeferredRenderer& renderer)
{
    VFogSettings::Instance().SetFogRange(StepValue(fog.range, 0.0f));
    renderer.SetDepthFogDensity(fog.density);
}

void ApplyTextureFiltering(const GameSettings& settings)
{
    VTextureSettings& textures = VTextureSettings::Instance();
    textures.SetMaxAnisotropy(settings.Anisotropy);
    const bool anisotropic = settings.Anisotropy > 1.0f;
    textures.SetDefaultFilterMode(anisotropic ? FILTER_ANISOTROPIC : FILTER_TRILINEAR);
    textures.SetLodBias(anisotropic ? settings.Anisotropy * -0.01f : 0.0f);
}

} // namespace

void GameManager::ReadGameConfig()
{
    TiXmlDocument doc;
    StringTable::Load("Config\\Game.xml", doc);
    m_szApplicationName = StringTable::GetString(doc, "ApplicationName");
    m_szInternalName = StringTable::GetString(doc, "InternalName");
    m_szLanguage = StringTable::GetString(doc, "Language");
    m_szPlayerModel = StringTable::GetString(doc, "PlayerModel");
}

bool GameManager::IsSafeFolderName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string GameManager::UserFolder(bool (*getBase)(std::string&, bool), const char* szDefault) const
{
    std::string base;
    const bool bHaveBase = getBase(base, true);
    const std::string folder = base + "/" + m_szInternalName;
    if (bHaveBase && VSystemFolders::CreateDirectory(folder))
        return folder + "\\";
    VMessageLog::Warning("The user folder \"%s\" could not be created; using \"%s\" instead", folder.c_str(),
                         szDefault);
    return std::string(szDefault) + "\\";
}

void GameManager::CopyDefaultIfMissing(const std::vector<std::string>& existing, const char* szFile) const
{
    const bool present = std::any_of(existing.begin(), existing.end(), [szFile](const std::string& name) {
        return VStringUtil::EqualsNoCase(name, szFile);
    });
    if (present)
        return;
    // A full disk or a folder the player may not write to: the game runs on the defaults, and says so.
    const std::string from = std::string(DEFAULT_CONFIG_FOLDER) + szFile;
    const std::string to = m_szSettingsFolder + szFile;
    std::string why;
    if (!VSystemFolders::CopyFile(from, to, &why))
        VMessageLog::Warning(
            "The default \"%s\" could not be copied to \"%s\" (%s); the defaults are used and "
            "changes will not be kept",
            from.c_str(), to.c_str(), why.c_str());
}

void GameManager::InitUserFolders()
{
    if (IsSafeFolderName(m_szInternalName)) {
        m_szSettingsFolder = UserFolder(&VSystemFolders::GetLocalAppDataFolder, DEFAULT_SETTINGS_FOLDER);
        m_szSavesFolder = UserFolder(&VSystemFolders::GetDocumentsFolder, DEFAULT_SAVES_FOLDER);
    } else {
        // An unusable name would put the user's files outside the user folders.
        VMessageLog::Warning("InternalName '%s' is not a valid folder name; using the default folders",
                             m_szInternalName.c_str());
        m_szSettingsFolder = std::string(DEFAULT_SETTINGS_FOLDER) + "\\";
        m_szSavesFolder = std::string(DEFAULT_SAVES_FOLDER) + "\\";
    }
    // What a save killed half-way left behind; the old file beside it is whole.
    VSystemFolders::RemoveStaleTemporaries(m_szSettingsFolder);
    VSystemFolders::RemoveStaleTemporaries(m_szSavesFolder);
    std::vector<std::string> files;
    ListFilesByExtension("xml", files, m_szSettingsFolder.c_str());
    CopyDefaultIfMissing(files, "Settings.xml");
    CopyDefaultIfMissing(files, "Input.xml");
}

bool GameManager::HasAutosave() const
{
    return VSystemFolders::FileExists(m_szSavesFolder + "Autosave.sav");
}

void ListFilesByExtension(const char* szExtension, std::vector<std::string>& list, const char* szFolder)
{
    const std::vector<std::string> found =
        VSystemFolders::ListFiles(szFolder ? szFolder : "../Data\\", szExtension);
    list.insert(list.end(), found.begin(), found.end());
}

void GameManager::LoadRenderModes()
{
    m_RenderModes.clear();
    const char* path = "Config\\RenderModes.xml";
    TiXmlDocument doc;
    if (!XMLHelper::LoadDocument(doc, path)) {
        VMessageLog::SystemMessage("Unable to load render modes from file: %s", path);
        return;
    }
    TiXmlElement* root = doc.RootElement();
    for (TiXmlElement* e = root ? root->FirstChildElement("mode") : nullptr; e;
         e = e->NextSiblingElement("mode")) {
        auto mode = std::make_unique<RenderMode>();
        int rgb[3] = {0, 0, 0};
        XMLHelper::Exchange_VString(e, "name", mode->name, false);
        if (XMLHelper::Exchange_Ints(e, "color", rgb, 3, false))
            mode->color =
                (uint32_t(rgb[0]) & 0xFF) << 16 | (uint32_t(rgb[1]) & 0xFF) << 8 | (uint32_t(rgb[2]) & 0xFF);
        XMLHelper::Exchange_Float(e, "contrast", mode->contrast, false);
        XMLHelper::Exchange_Float(e, "brightness", mode->brightness, false);
        XMLHelper::Exchange_Float(e, "saturation", mode->saturation, false);
        m_RenderModes.push_back(std::move(mode));
    }
}

void GameManager::ApplyRenderMode(int iIndex)
{
    VPostProcessToneMapping* toneMapping = ToneMapping();
    if (iIndex < 0 || iIndex >= int(m_RenderModes.size()) || !toneMapping)
        return;
    const RenderMode& mode = *m_RenderModes[size_t(iIndex)];
    const bool user = g_pGameApp && g_pGameApp->m_Settings.ContrastAndBrightness;
    toneMapping->SetToneMapping(toneMapping->GetType(), mode.saturation,
                                user ? g_pGameApp->m_Settings.Contrast : mode.contrast,
                                user ? g_pGameApp->m_Settings.Brightness : mode.brightness,
                                VColorRef::FromARGB(0xFF000000 | mode.color), toneMapping->GetMotionBlur());
    m_iRenderMode = iIndex;
}

void GameManager::CreateWindowPostprocessor()
{
    // One per node: a scene load replaces the previous world's, which would draw every window twice.
    RemoveWindowPostprocessor();
    VDeferredRenderer& node = VDeferredRenderer::GetRendererNode();
    m_pWindowPostprocessor = new VProceduralWindowPostprocessor(&node);
    node.AddPostProcessor(m_pWindowPostprocessor);
}

void GameManager::RemoveWindowPostprocessor()
{
    if (!m_pWindowPostprocessor)
        return;
    VDeferredRenderer::GetRendererNode().RemoveComponent(m_pWindowPostprocessor);
    m_pWindowPostprocessor = nullptr;
}

void GameManager::ApplyWorldZones()
{
    const WorldStreaming& streaming = m_World.streaming;
    const float loaded = StepValue(streaming.loadedDistance, DEFAULT_ZONE_LOADED);
    const float cacheIn = StepValue(streaming.cacheInMargin, DEFAULT_ZONE_CACHE_IN);
    const float cacheOut = StepValue(streaming.cacheOutMargin, DEFAULT_ZONE_CACHE_OUT);
    if (cacheOut < loaded)
        VMessageLog::Warning(
            "ZoneCacheOutMargin (%g) is below ZoneLoadedDistance (%g): zones will load and unload "
            "again at every frame",
            cacheOut, loaded);

    VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    for (int i = 0; i < zones.GetZoneCount(); ++i) {
        VisZoneResource_cl* zone = zones.GetZone(i);
        if (AIManager::Instance().IsAIZone(zone)) {
            zone->m_fLoadedDistance = ALWAYS_LOADED;
        } else if (ZoneName(*zone) == SPECIAL_ZONE) {
            if (zone->IsLoaded())
                zone->EnsureUnloaded();
            if (g_pSceneManager)
                g_pSceneManager->m_pSpecialZone = zone;
        } else {
            zone->m_fLoadedDistance = loaded;
            zone->m_fCacheInMargin = cacheIn;
            zone->m_fCacheOutMargin = cacheOut;
        }
    }
    m_pCubeMapEntity = VisEntityManager::Instance().FindEntityByKey("<cubemap>");
    m_pWaterMirror = static_cast<VisMirror_cl*>(
        VisSceneElementManager::Instance().FindElementByKey(&VisMirror_cl::s_Type, "water", true));
    if (g_pSceneManager)
        g_pSceneManager->m_fTimeBudget = streaming.timeBudget;
    CreateWindowPostprocessor();
    m_fShadowFadeMultiplier = 1.0f;

    const WorldLightFades& fades = m_World.lightFades;
    m_fShadowFadeStart = fades.shadowFadeStart;
    m_fShadowFadeEnd = fades.shadowFadeEnd;
    m_fLightFadeStart = fades.lightFadeStart;
    m_fLightFadeEnd = fades.lightFadeEnd;
    m_fCoronaScaleMultiplier = fades.coronaScaleMultiplier;
    m_fFarConeFadeStart = fades.farConeFadeStart;
    m_fFarConeFadeEnd = fades.farConeFadeEnd;
    m_fNearConeFadeStart = fades.nearConeFadeStart;
    m_fNearConeFadeEnd = fades.nearConeFadeEnd;

    m_szMapTexture = m_szMiniMapTexture = m_World.map.texture;
    m_fMinMotionBlur = m_World.toneMapping.minMotionBlur;
    m_fMaxMotionBlur = m_World.toneMapping.maxMotionBlur;
    m_fMotionBlur = m_fAppliedMotionBlur = m_fMinMotionBlur;
    vPhysXModule::Instance().SetInitialHeightOffset(m_World.physicsInitialHeightOffset);
}

void GameManager::ApplyWorldGraphics()
{
    if (!g_pGameApp)
        return;
    const GameSettings& settings = g_pGameApp->m_Settings;
    VDeferredRenderer& renderer = VDeferredRenderer::GetRendererNode();
    ApplyShadows(m_World.shadows, settings, renderer);
    m_fShadowFadeMultiplier = settings.StencilShadowDetail != 0 ? m_World.shadows.fadeMultiplierLow : 0.0f;
    if (VPostProcessSSAO* ssao = renderer.GetSSAO()) {
        ssao->SetActive(settings.EnhanchedShadows);
        if (settings.EnhanchedShadows)
            ssao->SetSettings(0, 1);
    }
    ApplyToneMapping(m_World.toneMapping, settings, settings.MotionBlur ? m_fMinMotionBlur : 0.0f);
    if (VPostProcessGlow* glow = renderer.GetGlow())
        glow->SetActive(settings.Glow);
    renderer.SetRimLightActive(settings.RimLight);
    ApplyView(m_World.view, settings, renderer);
    ApplyFog(m_World.fog, renderer);
    ApplyTextureFiltering(settings);
    if (auto* cubeMap = dynamic_cast<CubeMapHandle_cl*>(m_pCubeMapEntity)) {
        cubeMap->SetUpdateInterval(settings.CubeMap == 0 ? 60.0f : 0.0f);
        cubeMap->SetUpdateCount(-1);
    }
    renderer.SetFOV(settings.FOV, 0.0f);
    if (g_pSceneManager)
        g_pSceneManager->m_bRaycastZoneHandling = settings.RaycastZoneHandling;
}

void ApplySoundVolumes()
{
    if (!g_pGameApp)
        return;
    struct GroupVolume
    {
        uint32_t group;
        int GameSettings::*volume;
    };
    constexpr GroupVolume kVolumes[] = {
        {VSoundManager::GROUP_AMBIENT, &GameSettings::AmbientVolume},
        {VSoundManager::GROUP_EFFECTS, &GameSettings::EffectsVolume},
        {VSoundManager::GROUP_MUSIC, &GameSettings::MusicVolume},
        {VSoundManager::GROUP_VOICE, &GameSettings::VoiceVolume},
    };
    for (const GroupVolume& entry : kVolumes)
        VSoundManager::Instance().SetGroupVolume(entry.group,
                                                 float(g_pGameApp->m_Settings.*entry.volume) * PERCENT);
}

void GameManager::ApplyShowMinimap()
{
    if (!m_pPlayer || !g_pGameApp)
        return;
    if (g_pGameApp->m_Settings.ShowMinimap)
        ShowPlayerHUD(m_pPlayer);
    else
        HidePlayerHUD(m_pPlayer);
}

void ShowPlayerHUD(Player* pPlayer)
{
    for (HUDContext* panel : {pPlayer->m_pMapPanel.GetPtr(), pPlayer->m_pVehiclePanel.GetPtr()})
        if (panel)
            panel->SetVisible(true);
}

void HidePlayerHUD(Player* pPlayer)
{
    for (HUDContext* panel : {pPlayer->m_pMapPanel.GetPtr(), pPlayer->m_pVehiclePanel.GetPtr()})
        if (panel)
            panel->SetVisible(false);
}

float GameManager::MotionBlurFactor(float fSpeed, float fMaxSpeedKmh) const
{
    // A vehicle without a maximum speed, or driving faster than it, stays within the range.
    const float maxSpeed = VUnits::KmhToMetresPerSecond(fMaxSpeedKmh);
    if (maxSpeed <= 0.0f)
        return m_fMinMotionBlur;
    const float factor =
        m_fMinMotionBlur + (m_fMaxMotionBlur - m_fMinMotionBlur) / maxSpeed * std::abs(fSpeed);
    return std::clamp(factor, std::min(m_fMinMotionBlur, m_fMaxMotionBlur),
                      std::max(m_fMinMotionBlur, m_fMaxMotionBlur));
}

void GameManager::UpdateMotionBlur()
{
    const VehicleBase* vehicle = m_pPlayer ? m_pPlayer->m_pVehicle : nullptr;
    const float fMaxSpeed = vehicle && vehicle->m_pData ? vehicle->m_pData->maxSpeed : 0.0f;
    m_fMotionBlur = vehicle ? MotionBlurFactor(vehicle->m_fSpeed, fMaxSpeed) : m_fMinMotionBlur;
    VPostProcessToneMapping* toneMapping = ToneMapping();
    if (m_fMotionBlur == m_fAppliedMotionBlur || !toneMapping)
        return;
    toneMapping->SetToneMapping(toneMapping->GetType(), toneMapping->GetSaturation(),
                                toneMapping->GetContrast(), toneMapping->GetBrightness(),
                                toneMapping->GetTint(), m_fMotionBlur);
    m_fAppliedMotionBlur = m_fMotionBlur;
}

void GameManager::UpdateCubeMapEntity()
{
    if (!m_pCubeMapEntity)
        return;
    float camera[3];
    VisRenderContext_cl::GetMainRenderContext().GetCameraPosition(camera);
    m_pCubeMapEntity->SetPosition(camera);
}

void GameManager::ChangeMiniMapTexture(const char* szName, float fScale)
{
    m_szMiniMapTexture = szName ? szName : "";
    MiniMapManager::Instance().DeInit();
    MiniMapManager::Instance().Init(fScale);
}

VisZoneResource_cl* FindZoneAtPosition(const float point[3])
{
    VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    const std::vector<VisZoneResource_cl*>& aiZones = AIManager::Instance().GetAIZones();
    for (int i = 0; i < zones.GetZoneCount(); ++i) {
        VisZoneResource_cl* zone = zones.GetZone(i);
        if (std::find(aiZones.begin(), aiZones.end(), zone) != aiZones.end() ||
            ZoneName(*zone).rfind('0', 0) == 0)
            continue;
        if (zone->GetBoundingBox().Contains(point))
            return zone;
    }
    return nullptr;
}

void GameManager::DrawZoneBoxes() const
{
    const VColorRef zoneBoxColor(255, 255, 0);
    const VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    for (int i = 0; i < zones.GetZoneCount(); ++i) {
        const VisZoneResource_cl& zone = *zones.GetZone(i);
        const VisBoundingBox& box = zone.GetBoundingBox();
        VisDebugDraw::Instance().DrawBox(box, zoneBoxColor);
        const float centre[3] = {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2,
                                 (box.min[2] + box.max[2]) / 2};
        const std::string name = ZoneName(zone);
        VisDebugDraw::Instance().DrawText(centre, name.empty() ? "unknown zone" : name.c_str(), zoneBoxColor);
    }
}

VisZoneResource_cl* FindZoneByFileName(const char* szName)
{
    VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    for (int i = 0; i < zones.GetZoneCount(); ++i)
        if (szName && VStringUtil::FileNameWithoutExtension(zones.GetZone(i)->GetFileName()) == szName)
            return zones.GetZone(i);
    return nullptr;
}
