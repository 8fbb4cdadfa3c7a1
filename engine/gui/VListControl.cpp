/*
 * Keeps a list's items, selection and scroll position, and turns a cursor position into an item.
 * Mouse-over and mouse-down both go through GetItemAtPoint, which counts lines from the scroll
 * index; painting lays the lines out from the same index and line height, so the two must stay in
 * step. Smart pointers hold the items and the selection, while the mouse-over item is a plain
 * pointer that has to be cleared before its item leaves the list.
 */
#include "engine/gui/VListControl.h"

#include "engine/core/IVRender2DInterface.h"
#include "engine/gui/VGUIManager.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VListControl, VDlgControlBase)

// The copy has copies of the items, so that changing one list leaves the other alone.
VListControl::VListControl(const VListControl& other)
    : VDlgControlBase(other), m_fItemHeight(other.m_fItemHeight), m_iScrollIndex(other.m_iScrollIndex)
{
    for (const VSmartPtr<VListControlItem>& spItem : other.m_items) {
        m_items.emplace_back(new VListControlItem(*spItem));
        // The selection is matched by pointer among the old items, so the copy selects its own
        // item at the same position.
        if (spItem == other.m_spSelected.GetPtr())
            m_spSelected = m_items.back();
    }
}

VDlgControlBase* VListControl::Clone() const
{
    return new VListControl(*this);
}

VListControlItem* VListControl::AddItem(const char* szText, int iIndex, void* pUserData)
{
    return AddItem(new VListControlItem(szText, pUserData), iIndex);
}

VListControlItem* VListControl::AddItem(VListControlItem* pItem, int iIndex)
{
    if (!pItem)
        return nullptr;
    const bool bAppend = iIndex < 0 || iIndex >= GetItemCount();
    // With three items, index 1 puts the new item before the old second one, and index 3 appends.
    m_items.insert(bAppend ? m_items.end() : m_items.begin() + iIndex, VSmartPtr<VListControlItem>(pItem));
    return pItem;
}

void VListControl::RemoveItem(VListControlItem* pItem)
{
    if (m_spSelected == pItem)
        m_spSelected = nullptr;
    if (m_pMouseOverItem == pItem)
        m_pMouseOverItem = nullptr;
    std::erase_if(m_items, [pItem](const VSmartPtr<VListControlItem>& sp) { return sp == pItem; });
    // Fewer items can leave the scroll index past the end, so it is clamped again: at index 4 of
    // five items, removing one gives 3.
    SetScrollIndex(m_iScrollIndex);
}

void VListControl::Reset()
{
    m_spSelected = nullptr;
    m_pMouseOverItem = nullptr;
    m_items.clear();
    m_iScrollIndex = 0;
}

VListControlItem* VListControl::GetItemAt(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetItemCount() ? m_items[size_t(iIndex)].GetPtr() : nullptr;
}

int VListControl::GetItemIndex(const VListControlItem* pItem) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[size_t(i)] == pItem)
            return i;
    return -1;
}

VListControlItem* VListControl::FindItemByUserData(const void* pUserData) const
{
    for (const VSmartPtr<VListControlItem>& spItem : m_items)
        if (spItem->GetUserData() == pUserData)
            return spItem.GetPtr();
    return nullptr;
}

bool VListControl::SetSelection(VListControlItem* pItem)
{
    if (pItem && (GetItemIndex(pItem) < 0 || !pItem->IsEnabled()))
        return false;
    m_spSelected = pItem;
    return true;
}

bool VListControl::SetSelectionIndex(int iIndex)
{
    if (iIndex < 0)
        return SetSelection(nullptr);
    // An index past the end gives null here, so the call returns false and the old selection
    // stays.
    VListControlItem* pItem = GetItemAt(iIndex);
    return pItem && SetSelection(pItem);
}

float VListControl::GetItemHeight() const
{
    return m_fItemHeight > 0.0f ? m_fItemHeight : GetFont(VWindowState::Normal)->GetFontHeight();
}

void VListControl::SetScrollIndex(int iIndex)
{
    // The inner max gives an empty list the range 0 to 0, because std::clamp needs an upper bound
    // not below the lower one.
    m_iScrollIndex = std::clamp(iIndex, 0, std::max(GetItemCount() - 1, 0));
}

VListControlItem* VListControl::GetItemAtPoint(float fAbsX, float fAbsY) const
{
    if (!ContainsPoint(fAbsX, fAbsY))
        return nullptr;
    const float fHeight = GetItemHeight();
    if (fHeight <= 0.0f)
        return nullptr;
    // With the list's top at 100, lines of 20 pixels and scroll index 3, a cursor at y 145 is on
    // row 2 (45 / 20 = 2.25, cut down), which is item 5.
    const int iRow = static_cast<int>((fAbsY - GetAbsPosY()) / fHeight);
    return GetItemAt(m_iScrollIndex + iRow);
}

void VListControl::OnMouseOver(const VGUIUserInfo_t& user)
{
    m_pMouseOverItem = GetItemAtPoint(user.m_fMouseX, user.m_fMouseY);
}

VWindowState VListControl::ItemState(const VListControlItem& item) const
{
    // A disabled list shows each item as disabled, even the selected one.
    if (!item.IsEnabled() || !IsEnabled())
        return VWindowState::Disabled;
    if (m_spSelected == &item)
        return VWindowState::Selected;
    return GetMouseOverItem() == &item ? VWindowState::MouseOver : VWindowState::Normal;
}

bool VListControl::OnMouseDown(VItemEvent& event)
{
    VListControlItem* pItem = GetItemAtPoint(event.m_fMouseX, event.m_fMouseY);
    if (!pItem || !pItem->IsEnabled())
        return false;
    SetSelection(pItem);
    event.m_pListItem = pItem;
    return true;
}

void VListControl::OnPaint(IVRender2DInterface* pRI)
{
    PaintFace(pRI);
    const float fHeight = GetItemHeight();
    const VSimpleRenderState_t state = VGUIManager::DefaultGUIRenderState(VIS_TransparencyType::Alpha);
    float y = GetAbsPosY();
    // Stops at the first line that would not fit whole: a list 50 pixels high with lines of 20
    // shows two, as the third would end at 60.
    for (int i = m_iScrollIndex; i < GetItemCount() && y + fHeight <= GetAbsPosY() + GetSizeY();
         ++i, y += fHeight) {
        const VListControlItem& item = *m_items[size_t(i)];
        const VWindowState eState = ItemState(item);
        const VControlLook::State& own = item.GetLook().Get(eState);
        const VisFont_cl* pFont = own.m_spFont ? own.m_spFont.GetPtr() : GetFont(eState);
        // Unlike the font, a colour has no unset value to test here, so the item's flag decides
        // whose colour is used.
        const VColorRef color = item.HasOwnColors() ? own.m_textColor : GetLook().Get(eState).m_textColor;
        pFont->PrintText(pRI, GetAbsPosX(), y, item.GetText().c_str(), color, state);
    }
}
