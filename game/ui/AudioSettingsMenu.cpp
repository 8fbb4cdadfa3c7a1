/*
 * Ties the volume sliders to integer fields of the game settings through one table that is walked
 * in both directions. RefreshSliders copies the current settings into the sliders, and Apply
 * copies the sliders into a settings object, saves it and then updates the sound. The click and
 * key handlers hand Apply to the shared SettingsMenu helpers.
 */
#include "game/ui/AudioSettingsMenu.h"

#include "engine/gui/VSliderControl.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(AudioSettingsMenu, VDialog)

AudioSettingsMenu* AudioSettingsMenu::s_pInstance = nullptr;

namespace {

struct Volume
{
    const char* control;
    int GameSettings::*field;
};
constexpr Volume VOLUMES[] = {{"AMBIENT_VOLUME", &GameSettings::AmbientVolume},
                              {"EFFECTS_VOLUME", &GameSettings::EffectsVolume},
                              {"MUSIC_VOLUME", &GameSettings::MusicVolume},
                              {"VOICE_VOLUME", &GameSettings::VoiceVolume}};

} // namespace

bool AudioSettingsMenu::Open()
{
    return WindowProtocol::Open(
        s_pInstance, WindowVariations::SUB_MENU, "\\Dialog_AudioSettings.xml",
        [](AudioSettingsMenu& menu) { menu.RefreshSliders(); }, [](AudioSettingsMenu&) {});
}

void AudioSettingsMenu::OnInitDialog()
{
    Interface::OnInitDialog();
    RefreshSliders();
}

void AudioSettingsMenu::RefreshSliders()
{
    // A slider the dialog does not contain is skipped.
    for (const Volume& volume : VOLUMES)
        if (auto* slider = Find<VSliderControl>(volume.control))
            slider->SetValue(float(g_pGameApp->m_Settings.*volume.field), false);
}

bool AudioSettingsMenu::Apply()
{
    // Works on a copy, so a missing slider keeps its old volume and a failed save leaves the
    // current settings alone.
    GameSettings settings = g_pGameApp->m_Settings;
    for (const Volume& volume : VOLUMES)
        if (auto* slider = Find<VSliderControl>(volume.control))
            settings.*volume.field = int(slider->GetValue());
    if (!SettingsMenu::Save(this, settings))
        return false;
    ApplySoundVolumes();
    return true;
}

void AudioSettingsMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    // A click that does not leave the menu ends with the dialog result at 0, whatever the base
    // handler made of it.
    if (!SettingsMenu::LeaveOnApplyOrBack(this, pEvent, [this] { return Apply(); }))
        SetDialogResult(0);
}

void AudioSettingsMenu::OnKeyPressed(int iKey)
{
    SettingsMenu::LeaveOnKey(this, iKey, [this] { return Apply(); });
}
