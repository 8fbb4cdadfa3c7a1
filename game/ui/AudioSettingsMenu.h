// The audio settings menu: the volumes of the ambient, effects, music and voice sound groups.
#pragma once

#include "game/ui/Interface.h"

class AudioSettingsMenu : public Interface
{
    V_DECLARE_TYPE(AudioSettingsMenu)

public:
    AudioSettingsMenu() { m_bScaleToScreen = false; }
    static bool Open();
    // False, the settings as they were and the player told, when they could not be applied.
    bool Apply();
    void RefreshSliders();

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    static AudioSettingsMenu* s_pInstance;

protected:
    ~AudioSettingsMenu() override { s_pInstance = nullptr; }
};
