// The base of every game window and menu: an engine dialog that can scale its layout to the
// screen and be left for another menu without ending its modal show.
#pragma once

#include "engine/gui/VDialog.h"

class VDlgControlBase;
struct VColorRef;

class Interface : public VDialog
{
public:
    // The layout's size is for a screen of this size.
    static constexpr float LAYOUT_WIDTH = 1280.0f;
    static constexpr float LAYOUT_HEIGHT = 1024.0f;
    static constexpr int FLAG_NO_SIZE = 0x1000;

    Interface() = default;

    void OnInitDialog() override;
    // A quick second click on a button is one more click, unless the window makes it more.
    void OnItemDoubleClicked(VItemEvent* pEvent) override { OnItemClicked(pEvent); }
    // Hidden and disabled but alive, result 0: its modal show goes on underneath another menu.
    virtual void Close();
    // Leaves this menu for the one open shows. When that one cannot be made (its layout does not
    // read), reshow shows this one again: the player is never left without a menu.
    void LeaveFor(bool (*open)(), bool (*reshow)());

    void ScaleToScreen(float sx, float sy);
    // Scaled from the layout's screen to the video's.
    void ScaleToVideo();
    // The dialog in the middle of the screen.
    void CenterOnScreen();

    // The event is a click on the control of that name.
    static bool IsControl(const VItemEvent* pEvent, const char* szName);

    bool m_bScaleToScreen = true;

protected:
    ~Interface() override = default;

    // Null when the layout lacks the control or it is of another kind.
    template <class T> T* Find(const char* szName) const { return FindControl<T>(szName); }
    // Missing controls are skipped, as a layout may leave one out.
    void ShowControl(const char* szName, bool bShown);
    void SetButtonText(VDlgControlBase* pControl, const std::string& text);
    static void SetTextColor(VDlgControlBase* pControl, VColorRef color);

private:
    static void ScaleControl(VDlgControlBase* pControl, float sx, float sy);
};
