// A running headless engine with the GUI manager and a main GUI context, layout files written
// into a folder of the test's own, and a dialog class that records what it was told.
#pragma once

#include "engine/base/VInputDeviceManager.h"
#include "engine/base/VTimer.h"
#include "engine/core/VisionApp_cl.h"
#include "engine/gui/VDialog.h"
#include "engine/gui/VGUIMainContext.h"
#include "engine/gui/VGUIManager.h"
#include "engine_base/ScopedDataDirectories.h"
#include "support/HeadlessDrawing.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Records every handler call; Escape ends it with result 2.
class RecordingDialog : public VDialog
{
    V_DECLARE_TYPE(RecordingDialog)

public:
    struct Click
    {
        std::string m_sControl;
        int m_iButtons;
        void* m_pListUserData;
        bool m_bDouble;
    };

    void OnInitDialog() override { ++m_iInits; }
    void OnItemClicked(VItemEvent* pEvent) override;
    void OnItemDoubleClicked(VItemEvent* pEvent) override;
    void OnValueChanged(VItemEvent* pEvent) override { m_values.push_back(pEvent->m_fValue); }
    void OnKeyPressed(int iKey) override
    {
        m_keys.push_back(iKey);
        if (iKey == 27)
            SetDialogResult(2);
    }

    // Run after a click is recorded (a modal show opened from the handler).
    std::function<void(RecordingDialog&)> m_onClick;
    int m_iInits = 0;
    std::vector<Click> m_clicks;
    std::vector<float> m_values;
    std::vector<int> m_keys;
};

class GUITest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the test's data folder.
    void Write(const std::string& name, const std::string& text) const;
    // A layout file of a RecordingDialog of 400 x 300 at (100, 50), with the given controls.
    std::string WriteDialog(const std::string& name, const std::string& controls) const;
    RecordingDialog* Create(const std::string& file) const;
    // Runs one whole frame of the application.
    void Frame() { m_app.Run(); }
    // The pointer there and the button held (or let go); then one frame.
    void MouseAt(float x, float y, bool bLeftDown);
    void Press(VDlgControlBase& control, int iInputButton = VMOUSE_BUTTON_LEFT);
    void Key(int iInputCode);

    ScopedDataDirectories m_directories;
    TempDir m_folder;
    MessageCapture m_log;
    VisionApp_cl m_app;
    VSmartPtr<VGUIMainContext> m_spContext;
};
