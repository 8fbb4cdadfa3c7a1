/*
 * Keeps edits to the gameplay settings apart from the live ones until the player applies them.
 * OnInitDialog copies the application's settings into the sliders and the working members, clicks
 * change only those members, and Apply builds a new settings object from both and has it saved.
 * Two tables tie control names to settings fields, so loading and storing loop over the same rows.
 */
#include "game/ui/GameSettingsMenu.h"

#include "engine/gui/VSliderControl.h"
#include "game/core/StringTable.h"
#include "game/core/app/GameApp.h"
#include "game/core/app/GameManager.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/WindowProtocol.h"

V_IMPLEMENT_TYPE(GameSettingsMenu, VDialog)

GameSettingsMenu* GameSettingsMenu::s_pInstance = nullptr;

namespace {

// A density has no working member: its slider holds the unapplied value until Apply reads it.
struct Density
{
    const char* control;
    int GameSettings::*field;
};
constexpr Density DENSITIES[] = {{"CAR_DENSITY", &GameSettings::CarDensity},
                                 {"TRUCK_DENSITY", &GameSettings::TruckDensity},
                                 {"PEDESTRIAN_DENSITY", &GameSettings::PedestrianDensity},
                                 {"PASSENGER_DENSITY", &GameSettings::PassengerDensity}};

} // namespace

// Pairs a button with the menu's working flag and the setting behind it, so a row added to
// SWITCHES is loaded, shown, toggled and stored without further code.
struct GameSettingsMenu::Switch
{
    const char* control;
    bool GameSettingsMenu::*working;
    bool GameSettings::*field;
};
const GameSettingsMenu::Switch GameSettingsMenu::SWITCHES[] = {
    {"MINIMAP", &GameSettingsMenu::m_bShowMinimap, &GameSettings::ShowMinimap},
    {"HEAD_BOBBING", &GameSettingsMenu::m_bHeadBobbing, &GameSettings::HeadBobbing},
    {"ARMATURE_DESC", &GameSettingsMenu::m_bArmatureDesc, &GameSettings::ArmatureDesc}};

bool GameSettingsMenu::Open()
{
    return WindowProtocol::Open(s_pInstance, WindowVariations::SUB_MENU, "\\Dialog_GameSettings.xml");
}

void GameSettingsMenu::OnInitDialog()
{
    Interface::OnInitDialog();
    TiXmlDocument strings;
    StringTable::Load("Strings\\GameStrings.xml", strings);
    // The key order has to follow the stored values, because Name() is given the value itself.
    m_switchNames = SettingNames(strings, {"Off", "On"});
    m_difficultyNames = SettingNames(strings, {"DifficultyEasy", "DifficultyMedium", "DifficultyHard"});
    const GameSettings& settings = g_pGameApp->m_Settings;
    for (const Density& density : DENSITIES)
        if (auto* slider = Find<VSliderControl>(density.control))
            slider->SetValue(float(settings.*density.field), false);
    for (const Switch& entry : SWITCHES)
        this->*entry.working = settings.*entry.field;
    m_iDifficulty = settings.Difficulty;
    ShowValues();
}

void GameSettingsMenu::ShowValues()
{
    for (const Switch& entry : SWITCHES)
        SetButtonText(FindControl(entry.control), m_switchNames.Name(this->*entry.working));
    SetButtonText(FindControl("DIFFICULTY"), m_difficultyNames.Name(m_iDifficulty));
}

void GameSettingsMenu::OnItemClicked(VItemEvent* pEvent)
{
    VDialog::OnItemClicked(pEvent);
    if (SettingsMenu::LeaveOnApplyOrBack(this, pEvent, [this] { return Apply(); }))
        return;
    SetDialogResult(0);
    for (const Switch& entry : SWITCHES)
        if (IsControl(pEvent, entry.control))
            this->*entry.working = !(this->*entry.working);
    // Every click steps like a left click, whichever mouse button was used.
    if (IsControl(pEvent, "DIFFICULTY"))
        m_iDifficulty = SettingNames::Step(m_iDifficulty, DIFFICULTY_COUNT, SettingNames::LEFT_BUTTON);
    ShowValues();
}

void GameSettingsMenu::OnKeyPressed(int iKey)
{
    SettingsMenu::LeaveOnKey(this, iKey, nullptr);
}

bool GameSettingsMenu::Apply()
{
    // Starts from a copy of the live settings, so fields this menu does not show keep their
    // values.
    GameSettings settings = g_pGameApp->m_Settings;
    // The cast drops the fraction: a slider at 49.9 stores 49.
    for (const Density& density : DENSITIES)
        if (auto* slider = Find<VSliderControl>(density.control))
            settings.*density.field = int(slider->GetValue());
    for (const Switch& entry : SWITCHES)
        settings.*entry.field = this->*entry.working;
    settings.Difficulty = m_iDifficulty;
    if (!SettingsMenu::Save(this, settings))
        return false;
    // The minimap is touched only after a successful save and while a game is running.
    if (GameManager::Instance().m_bGameRunning)
        GameManager::Instance().ApplyShowMinimap();
    return true;
}
