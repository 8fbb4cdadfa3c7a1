// Scripted input for the GUI, for tests: a queue of steps played one per modal frame (click
// a control by name, double-click it, press a key, type text, run code), and a frame limit
// that fails and ends a modal show that never ends. Clicks and keys go through the engine's
// mouse and keyboard, as a player's would. One driver at a time; it takes the modal frame hook
// for its lifetime.
#pragma once

#include <deque>
#include <functional>
#include <string>

class IVGUIContext;
class VDialog;

class VGUIScriptedDriver
{
public:
    explicit VGUIScriptedDriver(int iFrameLimit = 1000);
    ~VGUIScriptedDriver();
    VGUIScriptedDriver(const VGUIScriptedDriver&) = delete;
    VGUIScriptedDriver& operator=(const VGUIScriptedDriver&) = delete;

    // A left click (or the given buttons) at the centre of the named control of the focused
    // dialog (or of the first dialog that has it): pointer there and button down in one frame,
    // up in the next.
    VGUIScriptedDriver& Click(const char* szControl, int iButtons = 1);
    VGUIScriptedDriver& DoubleClick(const char* szControl);
    // A press at a point in client pixels.
    VGUIScriptedDriver& ClickAt(float x, float y, int iButtons = 1);
    // An engine key code (VInputCodes.h) down in one frame, up in the next.
    VGUIScriptedDriver& Key(int iInputCode);
    VGUIScriptedDriver& Text(const char* szText);
    // Code run at that frame, with the context and the innermost modal dialog.
    VGUIScriptedDriver& Call(std::function<void(IVGUIContext&, VDialog&)> step);
    VGUIScriptedDriver& Wait(int iFrames);

    bool IsDone() const { return m_steps.empty(); }
    // Modal frames run since the driver was made.
    int GetFrameCount() const { return m_iFrames; }
    // True once the frame limit ended the modal shows; a step whose control was not found
    // fails too. The reason is in GetFailure and was logged as a warning.
    bool HasFailed() const { return !m_sFailure.empty(); }
    const std::string& GetFailure() const { return m_sFailure; }

private:
    using Step = std::function<void(IVGUIContext&, VDialog&)>;
    bool OnFrame(IVGUIContext& context, VDialog& dialog);
    void Fail(const std::string& reason);

    std::deque<Step> m_steps;
    int m_iFrameLimit;
    int m_iFrames = 0;
    std::string m_sFailure;
};
