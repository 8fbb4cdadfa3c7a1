// The ten save slots of the load and save menus: the slot controls SLOT_1 to SLOT_10, filled
// with the names of the save files in the saves folder, and which one is selected.
#pragma once

#include <array>
#include <string>

class VDialog;
class VDlgControlBase;
struct VItemEvent;

class SaveSlotList
{
public:
    static constexpr int SLOT_COUNT = 10;
    static constexpr const char* EXTENSION = "sav";

    struct SaveSlot
    {
        VDlgControlBase* control = nullptr;
        std::string name;
        bool used = false;
    };

    // The dialog's slot controls, then the listed save files in list order into them.
    void Fill(VDialog& dialog);
    // The slot is selected and white, the others grey; -1 selects none.
    void Select(int iIndex);
    // Selects the slot whose control the event clicked; false when it clicked none.
    bool SelectClicked(const VItemEvent* pEvent);
    // The slot whose control this is, or -1.
    int IndexOf(const VDlgControlBase* pControl) const;
    void SetName(int iIndex, const std::string& name);

    SaveSlot& operator[](int iIndex) { return m_slots[iIndex]; }
    int GetSelected() const { return m_iSelected; }
    // The selected slot when it holds a name, else null.
    const SaveSlot* GetSelectedNamed() const;
    // The file a slot's name stands for in the saves folder.
    static std::string PathOf(const std::string& name);

private:
    std::array<SaveSlot, SLOT_COUNT> m_slots;
    int m_iSelected = -1;
};
