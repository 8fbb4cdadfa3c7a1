// The game settings menu: traffic and pedestrian densities, minimap, head bobbing, cockpit
// descriptions and difficulty. Unapplied changes stay while the menus stay open.
#pragma once

#include "game/ui/Interface.h"
#include "game/ui/SettingNames.h"

class GameSettingsMenu : public Interface
{
    V_DECLARE_TYPE(GameSettingsMenu)

public:
    static constexpr int DIFFICULTY_COUNT = 3;

    GameSettingsMenu() { m_bScaleToScreen = false; }
    static bool Open();
    // False, the settings as they were and the player told, when they could not be applied.
    bool Apply();

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static GameSettingsMenu* s_pInstance;
    bool m_bShowMinimap = false;
    bool m_bHeadBobbing = false;
    bool m_bArmatureDesc = false;
    int m_iDifficulty = 0;

protected:
    ~GameSettingsMenu() override { s_pInstance = nullptr; }

private:
    struct Switch;
    static const Switch SWITCHES[];
    void ShowValues();

    SettingNames m_switchNames;
    SettingNames m_difficultyNames;
};
