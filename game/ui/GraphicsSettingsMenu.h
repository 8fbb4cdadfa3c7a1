// The graphics settings menu: resolution, display and quality options, brightness and contrast.
// During a game what needs a new world or video mode is disabled and the rest applies at once;
// in the start menu APPLY also switches the video mode.
#pragma once

#include "game/core/GameSettings.h"
#include "game/ui/DisplayModeList.h"
#include "game/ui/Interface.h"
#include "game/ui/SettingNames.h"

#include <memory>

class GraphicsSettingsMenu : public Interface
{
    V_DECLARE_TYPE(GraphicsSettingsMenu)

public:
    GraphicsSettingsMenu() { m_bScaleToScreen = false; }
    static bool Open();
    // False, the settings as they were and the player told, when they could not be applied.
    bool Apply();
    void RefreshControls();

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static GraphicsSettingsMenu* s_pInstance;
    DisplayModeList m_displayModes;
    int m_iSelectedMode = 0;
    std::unique_ptr<GameSettings> m_pWorking;

protected:
    ~GraphicsSettingsMenu() override { s_pInstance = nullptr; }

private:
    struct Button;
    struct Slider;
    static const Button BUTTONS[];
    static const Slider SLIDERS[];

    void ShowResolution();
    void ShowButton(const Button& button);
    void ShowBrightnessControls();
    void DisableOutsideTheMenu();
    void ReadSliders(bool bAll);
    void ApplyLive();
    // False, the old mode and settings back, when the screen did not take the new mode.
    bool ApplyVideoMode(const GameSettings& before);
    const SettingNames& NamesOf(const Button& button) const;

    SettingNames m_switchNames;
    SettingNames m_levelNames;
    SettingNames m_shadowNames;
    SettingNames m_cubeMapNames;
};
