/*
 * Edits a private copy of the graphics settings and puts it into force when the player applies it.
 * RefreshControls fills the copy from the application's settings and shows it; clicks then change
 * it through the BUTTONS table, while slider positions and the chosen resolution are copied in by
 * Apply. Apply saves first and then takes one of two paths: ApplyLive adjusts the renderer of a
 * running game, and ApplyVideoMode switches the screen when no game runs. Both read the
 * application's settings, so they rely on the save having stored the new values there.
 */
#include "game/ui/GraphicsSettingsMenu.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VVideo.h"
#include "engine/effects/CubeMapHandle_cl.h"
#include "engine/effects/VDeferredRenderer.h"
#include "engine/effects/VPostProcessDepthOfField.h"
#include "engine/effects/VPostProcessGlow.h"
#include "engine/effects/VPostProcessSSAO.h"
#include "engine/effects/VPostProcessToneMapping.h"
#include "engine/effects/VTextureSettings.h"
#include "engine/gui/VSliderControl.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(GraphicsSettingsMenu, VDialog)

GraphicsSettingsMenu* GraphicsSettingsMenu::s_pInstance = nullptr;

namespace {

const VColorRef LIGHT_GREY(180, 180, 180, 255);
const VColorRef GREY(128, 128, 128, 255);
constexpr float STATIC_CUBE_MAP_INTERVAL = 60.0f;
constexpr float LOD_BIAS_PER_ANISOTROPY = -0.01f;

// How a button's click changes its value.
enum class Click
{
    Invert,      // a bool
    Cycle,       // 0 .. count - 1 with both mouse buttons
    OffUnlessOn, // 1 becomes 0, anything else 1
    OnUnlessOff  // non-zero becomes 0, 0 becomes 1
};
enum class Names
{
    Switch,
    Level,
    Shadow,
    CubeMap
};

} // namespace

// Each row sets exactly one of flag and value. Clicks test flag first, so click matters just for
// int settings, and count just for Cycle. A button that is not liveInGame is disabled during a
// game.
struct GraphicsSettingsMenu::Button
{
    const char* control;
    bool GameSettings::*flag; // null for an int value
    int GameSettings::*value;
    Click click;
    Names names;
    int count;
    bool liveInGame;
};
// The control strings are used to find the button and, with "_TEXT" added, its label, so they must
// match the dialog layout letter for letter. The counts of 3 and 4 are lower than the number of
// level and shadow names, so cycling does not reach "UserDefined".
const GraphicsSettingsMenu::Button GraphicsSettingsMenu::BUTTONS[] = {
    {"FULLSCREEN", &GameSettings::Fullscreen, nullptr, Click::Invert, Names::Switch, 2, false},
    {"VSYNC", &GameSettings::VSync, nullptr, Click::Invert, Names::Switch, 2, false},
    {"CONTRAST_AND_BRIGHTNESS", &GameSettings::ContrastAndBrightness, nullptr, Click::Invert, Names::Switch,
     2, true},
    {"MOTION_BLUR", &GameSettings::MotionBlur, nullptr, Click::Invert, Names::Switch, 2, true},
    {"TEXTURE_DETAIL", nullptr, &GameSettings::TextureDetail, Click::Cycle, Names::Level, 3, false},
    {"SHADOW_MAP_DETAIL", nullptr, &GameSettings::ShadowMapDetail, Click::Cycle, Names::Shadow, 4, false},
    {"STENCIL_SHADOW_DETAIL", nullptr, &GameSettings::StencilShadowDetail, Click::OffUnlessOn, Names::Switch,
     2, false},
    {"ENHANCHED_SHADOWS", &GameSettings::EnhanchedShadows, nullptr, Click::Invert, Names::Switch, 2, true},
    {"GLOW", &GameSettings::Glow, nullptr, Click::Invert, Names::Switch, 2, true},
    {"RIM_LIGHT", &GameSettings::RimLight, nullptr, Click::Invert, Names::Switch, 2, true},
    {"VIEW_DISTANCE", nullptr, &GameSettings::ViewDistance, Click::Cycle, Names::Level, 4, false},
    {"DEPTH_OF_FIELD", &GameSettings::DepthOfField, nullptr, Click::Invert, Names::Switch, 2, true},
    {"CUBEMAP", nullptr, &GameSettings::CubeMap, Click::OnUnlessOff, Names::CubeMap, 2, true},
    {"MIRRORS", &GameSettings::Mirrors, nullptr, Click::Invert, Names::Switch, 2, false},
};

// A slider keeps its own position until Apply; liveInGame also decides whether ReadSliders(false)
// picks it up.
struct GraphicsSettingsMenu::Slider
{
    const char* control;
    float GameSettings::*value;
    bool liveInGame;
};
const GraphicsSettingsMenu::Slider GraphicsSettingsMenu::SLIDERS[] = {
    {"BRIGHTNESS", &GameSettings::Brightness, true},
    {"CONTRAST", &GameSettings::Contrast, true},
    {"ANISOTROPY", &GameSettings::Anisotropy, true},
    {"TERRAIN_DETAIL", &GameSettings::TerrainDetail, false},
    {"PARTICLE_DETAIL", &GameSettings::ParticleDetail, false},
};

bool GraphicsSettingsMenu::Open()
{
    return WindowProtocol::Open(
        s_pInstance, WindowVariations::SUB_MENU, "\\Dialog_GraphicsSettings.xml",
        [](GraphicsSettingsMenu& menu) { menu.RefreshControls(); }, [](GraphicsSettingsMenu&) {});
}

void GraphicsSettingsMenu::OnInitDialog()
{
    Interface::OnInitDialog();
    // RefreshControls writes through m_pWorking and uses the names and the mode list, so all of
    // these must be ready before it runs.
    m_pWorking = std::make_unique<GameSettings>();
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    m_switchNames = SettingNames(strings, {"Off", "On"});
    m_levelNames = SettingNames(strings, {"Low", "Medium", "High", "UltraHigh", "UserDefined"});
    m_shadowNames = SettingNames(strings, {"Off", "Low", "Medium", "High", "UltraHigh", "UserDefined"});
    m_cubeMapNames = SettingNames(strings, {"Static", "Dynamic"});
    m_displayModes.Build(VVideo::GetAdapterModes(0, 32));
    RefreshControls();
}

const SettingNames& GraphicsSettingsMenu::NamesOf(const Button& button) const
{
    switch (button.names) {
    case Names::Level:
        return m_levelNames;
    case Names::Shadow:
        return m_shadowNames;
    case Names::CubeMap:
        return m_cubeMapNames;
    default:
        return m_switchNames;
    }
}

// Overwrites the working copy with the live settings, so edits not yet applied are dropped.
void GraphicsSettingsMenu::RefreshControls()
{
    *m_pWorking = g_pGameApp->m_Settings;
    const int found = m_displayModes.Find(m_pWorking->ScreenWidth, m_pWorking->ScreenHeight);
    // A current resolution missing from the list leaves the selected index and the button text as
    // they are.
    if (found >= 0) {
        m_iSelectedMode = found;
        ShowResolution();
    }
    for (const Button& button : BUTTONS)
        ShowButton(button);
    for (const Slider& slider : SLIDERS)
        if (auto* control = Find<VSliderControl>(slider.control))
            control->SetValue((*m_pWorking).*slider.value, false);
    ShowBrightnessControls();
    if (GameManager::Instance().m_bGameRunning)
        DisableOutsideTheMenu();
}

void GraphicsSettingsMenu::ShowResolution()
{
    // The index starts at 0, which an empty list does not have.
    if (m_displayModes.IsEmpty())
        return;
    const DisplayMode& mode = m_displayModes.GetModes()[m_iSelectedMode];
    SetButtonText(FindControl("RESOLUTION"), VStringUtil::Format("%d x %d", mode.width, mode.height));
}

// Turns the setting into an index for its name list; a bool gives 0 or 1. Without the folding
// below, a stencil shadow detail of 2 would ask for a third name where the switch list has two.
void GraphicsSettingsMenu::ShowButton(const Button& button)
{
    int value = button.flag ? int((*m_pWorking).*button.flag) : (*m_pWorking).*button.value;
    // An int switch is on for every value but 0.
    if (button.names == Names::Switch && !button.flag)
        value = value != 0;
    SetButtonText(FindControl(button.control), NamesOf(button).Name(value));
}

// Follows the working copy, not the live settings, so the sliders react to the switch before
// anything is applied.
void GraphicsSettingsMenu::ShowBrightnessControls()
{
    const bool on = m_pWorking->ContrastAndBrightness;
    for (const char* name : {"BRIGHTNESS", "CONTRAST"})
        if (VDlgControlBase* slider = FindControl(name))
            slider->SetStatus(STATUS_ENABLED, on);
    for (const char* name : {"BRIGHTNESS_TEXT", "CONTRAST_TEXT"})
        SetTextColor(FindControl(name), on ? LIGHT_GREY : GREY);
}

// RESOLUTION is added by hand because it is in neither table. Labels are found by suffix:
// disabling VSYNC also greys VSYNC_TEXT.
void GraphicsSettingsMenu::DisableOutsideTheMenu()
{
    std::vector<std::string> names = {"RESOLUTION"};
    for (const Button& button : BUTTONS)
        if (!button.liveInGame)
            names.push_back(button.control);
    for (const Slider& slider : SLIDERS)
        if (!slider.liveInGame)
            names.push_back(slider.control);
    for (const std::string& name : names) {
        if (VDlgControlBase* control = FindControl(name.c_str()))
            control->SetStatus(STATUS_ENABLED, false);
        SetTextColor(FindControl((name + "_TEXT").c_str()), GREY);
    }
}

void GraphicsSettingsMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (SettingsMenu::LeaveOnApplyOrBack(this, pEvent, [this] { return Apply(); }))
        return;
    SetDialogResult(0);
    const int buttons = pEvent ? pEvent->m_iButtons : 0;
    if (IsControl(pEvent, "RESOLUTION")) {
        // Only the index moves here; width and height enter the working copy in Apply.
        m_iSelectedMode = m_displayModes.Step(m_iSelectedMode, buttons);
        ShowResolution();
    }
    for (const Button& button : BUTTONS) {
        if (!IsControl(pEvent, button.control))
            continue;
        if (button.flag) {
            (*m_pWorking).*button.flag = !((*m_pWorking).*button.flag);
        } else {
            int& value = (*m_pWorking).*button.value;
            // Starting at 2, OffUnlessOn gives 1 and then 0, while OnUnlessOff gives 0 and then 1.
            if (button.click == Click::Cycle)
                value = SettingNames::Step(value, button.count, buttons);
            else if (button.click == Click::OffUnlessOn)
                value = value == 1 ? 0 : 1;
            else
                value = value != 0 ? 0 : 1;
        }
        ShowButton(button);
    }
    // The click may have been on CONTRAST_AND_BRIGHTNESS, which decides whether the two sliders
    // are enabled.
    ShowBrightnessControls();
}

void GraphicsSettingsMenu::OnKeyPressed(int iKey)
{
    SettingsMenu::LeaveOnKey(this, iKey, [this] { return Apply(); });
}

// With bAll false the sliders disabled during a game are skipped, so their settings keep the
// values RefreshControls loaded.
void GraphicsSettingsMenu::ReadSliders(bool bAll)
{
    for (const Slider& slider : SLIDERS)
        if (auto* control = Find<VSliderControl>(slider.control); control && (bAll || slider.liveInGame))
            (*m_pWorking).*slider.value = control->GetValue();
}

bool GraphicsSettingsMenu::Apply()
{
    // Only what Settings.xml took is applied.
    if (GameManager::Instance().m_bGameRunning) {
        // Width and height are left alone on this path, so the saved resolution is the one the
        // working copy was loaded with.
        ReadSliders(false);
        if (!SettingsMenu::Save(this, *m_pWorking))
            return false;
        ApplyLive();
        return true;
    }
    if (!m_displayModes.IsEmpty()) {
        const DisplayMode& mode = m_displayModes.GetModes()[m_iSelectedMode];
        m_pWorking->ScreenWidth = mode.width;
        m_pWorking->ScreenHeight = mode.height;
    }
    ReadSliders(true);
    // Taken before Save replaces the live settings, as ApplyVideoMode needs it to go back. A
    // failed save ends the expression below, so the screen is not touched.
    const GameSettings before = g_pGameApp->m_Settings;
    return SettingsMenu::Save(this, *m_pWorking) && ApplyVideoMode(before);
}

void GraphicsSettingsMenu::ApplyLive()
{
    GameManager& game = GameManager::Instance();
    const GameSettings& settings = g_pGameApp->m_Settings;
    VDeferredRenderer& renderer = VDeferredRenderer::GetRendererNode();
    // SetToneMapping takes all values at once, so the current ones are read and passed back; only
    // the motion blur changes.
    if (VPostProcessToneMapping* toneMapping = renderer.GetToneMapping())
        toneMapping->SetToneMapping(toneMapping->GetType(), toneMapping->GetSaturation(),
                                    toneMapping->GetContrast(), toneMapping->GetBrightness(),
                                    toneMapping->GetTint(),
                                    settings.MotionBlur ? game.m_fMinMotionBlur : 0.0f);
    game.ApplyRenderMode(game.m_iRenderMode);

    VTextureSettings& textures = VTextureSettings::Instance();
    // Above 1 the filter is anisotropic and the bias grows with the setting: 8 gives 8 * -0.01 =
    // -0.08. At 1 or below it is trilinear with no bias.
    const bool anisotropic = settings.Anisotropy > 1.0f;
    textures.SetMaxAnisotropy(settings.Anisotropy);
    textures.SetDefaultFilterMode(anisotropic ? VTextureSettings::FILTER_ANISOTROPIC
                                              : VTextureSettings::FILTER_TRILINEAR);
    textures.SetLodBias(anisotropic ? settings.Anisotropy * LOD_BIAS_PER_ANISOTROPY : 0.0f);

    if (VPostProcessSSAO* ssao = renderer.GetSSAO())
        ssao->SetActive(settings.EnhanchedShadows);
    if (VPostProcessGlow* glow = renderer.GetGlow())
        glow->SetActive(settings.Glow);
    renderer.SetRimLightActive(settings.RimLight);
    if (VPostProcessDepthOfField* dof = renderer.GetDepthOfField())
        dof->SetActive(settings.DepthOfField);
    // The cast gives null when there is no cube map entity or it has another class, and the step
    // is skipped. A CubeMap of 0 sets an interval of 60, any other value 0.
    if (auto* cubeMap = dynamic_cast<CubeMapHandle_cl*>(game.m_pCubeMapEntity)) {
        cubeMap->SetUpdateCount(-1);
        cubeMap->SetUpdateInterval(settings.CubeMap == 0 ? STATIC_CUBE_MAP_INTERVAL : 0.0f);
    }
}

bool GraphicsSettingsMenu::ApplyVideoMode(const GameSettings& before)
{
    const GameSettings& settings = g_pGameApp->m_Settings;
    // Read before the switch; after a refused mode the screen is set back to this.
    const VVideoConfig mode = VVideo::GetConfig();
    if (!VVideo::ChangeScreenResolution(settings.ScreenWidth, settings.ScreenHeight, settings.Fullscreen)) {
        // The screen keeps the mode it had, and the settings go back to those that chose it.
        VVideo::ChangeScreenResolution(mode.m_iXRes, mode.m_iYRes, mode.m_bFullScreen);
        // Apply has already saved the refused mode, so the old settings must be written out again
        // as well.
        g_pGameApp->m_Settings = before;
        g_pGameApp->SaveSettings();
        SettingsMenu::Ask(this, "ResolutionNotChanged");
        return false;
    }
    // Reached only once the new mode is in force, so the screens are rebuilt under it.
    InterfaceManager::Instance().RebuildMenuScreens();
    g_pGameApp->SelectLoadingScreenTexture();
    return true;
}
