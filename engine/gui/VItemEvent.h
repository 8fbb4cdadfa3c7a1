// What a dialog's click, double-click and value handlers are told: which control, which list
// item on it, the mouse buttons and where the cursor was.
#pragma once

class VDialog;
class VDlgControlBase;
class VListControlItem;

struct VItemEvent
{
    VDialog* m_pDialog = nullptr;
    VDlgControlBase* m_pItem = nullptr;
    VListControlItem* m_pListItem = nullptr; // list controls: the item under the cursor
    int m_iButtons = 0;                      // VGUIUserInfo_t button bits
    float m_fMouseX = 0.0f;                  // client pixels
    float m_fMouseY = 0.0f;
    float m_fValue = 0.0f; // value changes: the new value
};
