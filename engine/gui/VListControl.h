// A list of text items, one line each, from the top; a click selects an enabled item and
// tells the dialog which; a click on a disabled item does nothing.
#pragma once

#include "engine/gui/VDlgControlBase.h"
#include "engine/gui/VListControlItem.h"

#include <vector>

class VListControl : public VDlgControlBase
{
    V_DECLARE_TYPE(VListControl)

public:
    VListControl() = default;
    VDlgControlBase* Clone() const override;

    // iIndex -1 (or past the end) appends. Returns the item, which the list holds.
    VListControlItem* AddItem(const char* szText, int iIndex = -1, void* pUserData = nullptr);
    VListControlItem* AddItem(VListControlItem* pItem, int iIndex = -1);
    void RemoveItem(VListControlItem* pItem);
    void Reset(); // no items, none selected
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Null outside 0 .. count - 1.
    VListControlItem* GetItemAt(int iIndex) const;
    int GetItemIndex(const VListControlItem* pItem) const; // -1 when not on this list
    // The first item carrying the pointer; null when none does.
    VListControlItem* FindItemByUserData(const void* pUserData) const;

    // Null or -1 clears; a disabled item or one of another list is refused (false).
    bool SetSelection(VListControlItem* pItem);
    bool SetSelectionIndex(int iIndex);
    VListControlItem* GetSelectedItem() const { return m_spSelected.GetPtr(); }
    int GetSelectionIndex() const { return GetItemIndex(m_spSelected.GetPtr()); }

    // Line height in pixels; 0 (the default) uses the normal state's font height.
    void SetItemHeight(float fHeight) { m_fItemHeight = fHeight; }
    float GetItemHeight() const;
    // The first item shown at the top.
    void SetScrollIndex(int iIndex);
    int GetScrollIndex() const { return m_iScrollIndex; }
    // The item at a point in client pixels; null between or below the items.
    VListControlItem* GetItemAtPoint(float fAbsX, float fAbsY) const;

    // The item under the cursor while the list has the mouse; null otherwise.
    VListControlItem* GetMouseOverItem() const { return IsMouseOver() ? m_pMouseOverItem : nullptr; }
    void OnMouseOver(const VGUIUserInfo_t& user) override;
    bool OnMouseDown(VItemEvent& event) override;
    void OnPaint(IVRender2DInterface* pRI) override;

protected:
    VListControl(const VListControl& other);

private:
    // The state an item is drawn in.
    VWindowState ItemState(const VListControlItem& item) const;

    std::vector<VSmartPtr<VListControlItem>> m_items;
    VSmartPtr<VListControlItem> m_spSelected;
    float m_fItemHeight = 0.0f;
    int m_iScrollIndex = 0;
    VListControlItem* m_pMouseOverItem = nullptr; // one of m_items, or null
};
