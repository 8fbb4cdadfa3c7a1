// The load page: the save files in ten slots; a chosen one is loaded and the world follows at
// the next run call. Nothing in the menus leads here yet.
#pragma once

#include "game/ui/Interface.h"
#include "game/ui/SaveSlotList.h"

class LoadGameMenu : public Interface
{
    V_DECLARE_TYPE(LoadGameMenu)

public:
    LoadGameMenu() { m_bScaleToScreen = false; }

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnItemDoubleClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    // True when the save was read; then the world is loaded at the next run call.
    static bool LoadSlot(const std::string& name);

    static LoadGameMenu* s_pInstance;
    SaveSlotList m_slots;

protected:
    ~LoadGameMenu() override { s_pInstance = nullptr; }

private:
    void LoadSelected();
};
