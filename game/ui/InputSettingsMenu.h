// The input settings menu: every input action's keyboard-and-mouse and controller binding as a
// row made at run time, bound by pressing the input, with a prompt where another action that
// can be active at the same time has it; the mouse and steering-wheel settings on pages of
// their own. APPLY saves Input.xml; RESET_TO_DEFAULTS restores the shipped one.
#pragma once

#include "game/ui/InputBindingRows.h"
#include "game/ui/Interface.h"

#include <string>

class VPushButton;
class VisFont_cl;

class InputSettingsMenu : public Interface
{
    V_DECLARE_TYPE(InputSettingsMenu)

public:
    static constexpr int PAGE_MOUSE = -1;
    static constexpr int PAGE_STEERING_WHEEL = -2;
    static constexpr const char* FONT = "GUI\\Fonts\\Arial_20.fnt";

    InputSettingsMenu() { m_bScaleToScreen = false; }
    static bool Open();
    // The InputManager's capture callback; the user data is the row.
    static void OnKeyCaptured(int iDeviceType, int iCode, void* pRow);

    void OnInitDialog() override;
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnKeyPressed(int iKey) override;

    void BuildRows();
    void ClearRows();
    void ShowPage(int iPage);
    void ShowDeviceColumn();
    void ApplyBindings();
    void Capture(InputControlElement& row, int iDeviceType, int iCode);

    static InputSettingsMenu* s_pInstance;
    InputBindingRows m_rows;
    int m_iPage = 0;
    int m_iDeviceColumn = 0;
    float m_fMouseX = 0.0f, m_fMouseY = 0.0f, m_fMouseZ = 0.0f;
    bool m_bInvertY = false;
    float m_fWheelThreshold = 0.0f;
    std::string m_szOff, m_szOn, m_szEmptySlot;

protected:
    ~InputSettingsMenu() override;

private:
    static constexpr int SLIDER_COUNT = 4;
    // What each slider showed when last set from its copy.
    float m_afShown[SLIDER_COUNT] = {};
    void AddRow(int iGroup, int iColumn, int iPosition, float y, VisFont_cl* pFont);
    void ShowRow(InputControlElement& row, bool bShown);
    void ShowBinding(InputControlElement& row);
    void ClearBinding(InputControlElement& row);
    void SetBinding(InputControlElement& row, const std::string& name, int iDeviceType, int iCode);
    struct SliderCopy
    {
        const char* control;
        float InputSettingsMenu::*copy;
    };
    static const SliderCopy SLIDER_COPIES[SLIDER_COUNT];
    void TakeSliderValues();
    void SetSlidersFromCopies();
    void ShowInvertY();
    void MarkDeviceButtons();
    void MarkPageButtons();
    InputControlElement* FindShownRow(const VDlgControlBase* pButton);
    void ResetToDefaults();
    // False, the bindings as they were and the player told, when Input.xml cannot be written.
    bool ApplyAndSave();
    static void EndCapture();
};
