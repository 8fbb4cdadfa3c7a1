// The save page: ten slots, a free one named by typing, and the game saved under the chosen
// name in the saves folder. Nothing in the menus leads here yet.
#pragma once

#include "game/ui/Interface.h"
#include "game/ui/SaveSlotList.h"

class VEditControl;

class SaveGameMenu : public Interface
{
    V_DECLARE_TYPE(SaveGameMenu)

public:
    static constexpr int MAX_NAME_LENGTH = 32;

    SaveGameMenu() { m_bScaleToScreen = false; }

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnItemDoubleClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    void BeginNameEdit(int iSlot);
    // Null cancels the entry. A name that would leave the saves folder is refused and the
    // entry stays open (false).
    bool EndNameEdit(const char* szText);
    // False, with the reason on the screen, when nothing was written.
    static bool SaveSlot(const std::string& name);
    // A name that stays a file of the saves folder.
    static bool IsValidName(const std::string& name);

    static SaveGameMenu* s_pInstance;
    SaveSlotList m_slots;
    int m_iEditedSlot = -1;
    VEditControl* m_pEditName = nullptr;

protected:
    ~SaveGameMenu() override;

private:
    void CloseMenu();
    void SetSlotsEnabled(bool bEnabled);
};
