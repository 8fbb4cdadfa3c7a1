/*
 * Ties each slot control to a save name, and the name to a file path. Fill has to run first, since
 * it finds the controls that Select and IndexOf work on; a click then sets m_iSelected, which
 * GetSelectedNamed reads. A slot can lack its control and still hold a name, so the control is
 * tested for null before it is used.
 */
#include "game/ui/SaveSlotList.h"

#include "engine/gui/VDialog.h"
#include "game/core/app/GameManager.h"

#include <vector>

namespace {

const std::string SUFFIX = std::string(".") + SaveSlotList::EXTENSION;

} // namespace

void SaveSlotList::Fill(VDialog& dialog)
{
    for (int i = 0; i < SLOT_COUNT; ++i)
        m_slots[i] = SaveSlot{dialog.FindControl(("SLOT_" + std::to_string(i + 1)).c_str()), "", false};
    std::vector<std::string> files;
    ListFilesByExtension(EXTENSION, files, GameManager::Instance().m_szSavesFolder.c_str());
    // Files past the tenth get no slot. The suffix is cut off by length: "Monday.sav" keeps 10 - 4
    // = 6 characters, "Monday".
    for (int i = 0; i < SLOT_COUNT && i < int(files.size()); ++i)
        SetName(i, files[i].substr(0, files[i].size() - SUFFIX.size()));
}

void SaveSlotList::SetName(int iIndex, const std::string& name)
{
    SaveSlot& slot = m_slots[iIndex];
    slot.name = name;
    slot.used = true;
    if (slot.control) {
        slot.control->SetText(name.c_str());
        slot.control->SizeToText();
    }
}

void SaveSlotList::Select(int iIndex)
{
    // Repainting every slot greys the former selection without looking it up. iIndex has to be -1
    // or a valid slot, as GetSelectedNamed indexes with it.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        VDlgControlBase* control = m_slots[i].control;
        if (!control)
            continue;
        const bool selected = i == iIndex;
        control->GetLook().Get(VWindowState::Selected).m_textColor =
            selected ? VColorRef(255, 255, 255, 255) : VColorRef(128, 128, 128, 255);
        control->SetSelected(selected);
    }
    m_iSelected = iIndex;
}

bool SaveSlotList::SelectClicked(const VItemEvent* pEvent)
{
    const int slot = IndexOf(pEvent ? pEvent->m_pItem : nullptr);
    if (slot >= 0)
        Select(slot);
    return slot >= 0;
}

int SaveSlotList::IndexOf(const VDlgControlBase* pControl) const
{
    // Null is ruled out, or it would match a slot whose control was not found.
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (pControl && m_slots[i].control == pControl)
            return i;
    return -1;
}

const SaveSlotList::SaveSlot* SaveSlotList::GetSelectedNamed() const
{
    if (m_iSelected < 0 || m_slots[m_iSelected].name.empty())
        return nullptr;
    return &m_slots[m_iSelected];
}

std::string SaveSlotList::PathOf(const std::string& name)
{
    return GameManager::Instance().m_szSavesFolder + name + SUFFIX;
}
