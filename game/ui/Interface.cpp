/*
 * Fits a dialog laid out for a 1280 by 1024 screen to the video resolution, and holds the helpers
 * windows share for showing, labelling and recognising controls. ScaleToVideo turns the resolution
 * into two factors, ScaleToScreen applies them to the dialog, and ScaleControl to its controls by
 * kind. This runs from OnInitDialog unless the window has cleared m_bScaleToScreen beforehand, for
 * instance in its constructor.
 */
#include "game/ui/Interface.h"

#include "engine/core/VVideo.h"
#include "engine/gui/VCheckBox.h"
#include "engine/gui/VGUIManager.h"
#include "engine/gui/VImageControl.h"
#include "engine/gui/VListControl.h"
#include "engine/gui/VPushButton.h"
#include "engine/gui/VSliderControl.h"
#include "engine/gui/VTextLabel.h"

void Interface::OnInitDialog()
{
    VDialog::OnInitDialog();
    if (m_bScaleToScreen)
        ScaleToVideo();
}

void Interface::ScaleToVideo()
{
    const VVideoConfig& video = VVideo::GetConfig();
    ScaleToScreen(float(video.m_iXRes) / LAYOUT_WIDTH, float(video.m_iYRes) / LAYOUT_HEIGHT);
}

void Interface::Close()
{
    SetStatus(STATUS_ENABLED, false);
    SetStatus(STATUS_VISIBLE, false);
    SetDialogResult(0);
}

// This menu is hidden before the next one opens, and reshow runs only when open returns false.
void Interface::LeaveFor(bool (*open)(), bool (*reshow)())
{
    Close();
    if (!open())
        reshow();
}

// At 1920 by 1080 the factors are 1.5 and about 1.05, so a dialog 400 wide in the layout becomes
// 600 wide.
void Interface::ScaleToScreen(float sx, float sy)
{
    // A dialog with this flag gets no size and keeps its position, but its controls are still
    // scaled.
    if (GetDialogFlags() & FLAG_NO_SIZE) {
        SetSize(0.0f, 0.0f);
    } else {
        SetSize(GetLayoutSizeX() * sx, GetLayoutSizeY() * sy);
        SetPosition(GetLayoutPosX() * sx, GetLayoutPosY() * sy);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        ScaleControl(GetControlAt(i), sx, sy);
}

// A control of a kind not tested here keeps its position and size.
void Interface::ScaleControl(VDlgControlBase* pControl, float sx, float sy)
{
    const auto scaleLayoutPosition = [&] {
        pControl->SetPosition(pControl->GetLayoutPosX() * sx, pControl->GetLayoutPosY() * sy);
    };
    const auto scaleLayoutSize = [&] {
        pControl->SetSize(pControl->GetLayoutSizeX() * sx, pControl->GetLayoutSizeY() * sy);
    };
    if (pControl->IsOfType(&VImageControl::s_Type) || pControl->IsOfType(&VCheckBox::s_Type)) {
        scaleLayoutPosition();
        scaleLayoutSize();
    } else if (pControl->IsOfType(&VTextLabel::s_Type)) {
        scaleLayoutPosition();
        // From the layout size rather than the current one, so that a page scaled again at every
        // showing does not grow its labels each time.
        scaleLayoutSize();
    } else if (pControl->IsOfType(&VPushButton::s_Type)) {
        scaleLayoutPosition();
        float w = 0.0f, h = 0.0f;
        pControl->GetTextSize(w, h);
        // A button is sized from its text, not its layout: text 80 wide at a factor of 1.5 gives
        // 120.
        pControl->SetSize(w * sx, h * sy);
    } else if (pControl->IsOfType(&VSliderControl::s_Type)) {
        auto* slider = static_cast<VSliderControl*>(pControl);
        scaleLayoutPosition();
        scaleLayoutSize();
        slider->SetKnobSize(slider->GetKnobSizeX() * sx, slider->GetKnobSizeY() * sy);
    }
}

void Interface::CenterOnScreen()
{
    const VVideoConfig& video = VVideo::GetConfig();
    // Uses the current size, so any scaling has to come first. A dialog 600 wide on a 1920 screen
    // lands at 960 - 300 = 660.
    SetPosition(float(video.m_iXRes) / 2.0f - GetSizeX() / 2.0f,
                float(video.m_iYRes) / 2.0f - GetSizeY() / 2.0f);
}

void Interface::ShowControl(const char* szName, bool bShown)
{
    if (VDlgControlBase* control = FindControl(szName)) {
        control->SetStatus(STATUS_ENABLED, bShown);
        control->SetStatus(STATUS_VISIBLE, bShown);
    }
}

void Interface::SetButtonText(VDlgControlBase* pControl, const std::string& text)
{
    if (!pControl)
        return;
    pControl->SetText(text.c_str());
    pControl->SizeToText();
}

void Interface::SetTextColor(VDlgControlBase* pControl, VColorRef color)
{
    if (pControl)
        pControl->GetLook().SetTextColor(color);
}

// Compares ids, not names; an event without an item matches no control.
bool Interface::IsControl(const VItemEvent* pEvent, const char* szName)
{
    return pEvent && pEvent->m_pItem && pEvent->m_pItem->GetID() == VGUIManager::GetID(szName);
}
