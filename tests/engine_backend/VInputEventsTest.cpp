/*
 * Feeds key and mouse button states into the input devices and checks which engine callbacks come
 * out of a frame. An InputEventLog has to be alive before Frame() runs, since it hears only what
 * is raised while it is registered. The devices belong to one shared instance, so the fixture
 * resets them before and after every test.
 */
#include "engine/backend/VInputEvents.h"
#include "engine/base/VInputDeviceManager.h"
#include "engine/core/VisEngineEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each input event as "down 87", "up 1", "button down 0", ...
class InputEventLog : public IVisCallbackHandler_cl
{
public:
    InputEventLog()
    {
        for (VCallback* pEvent : Events())
            pEvent->RegisterCallback(this);
    }
    ~InputEventLog() override
    {
        // The events are static and outlive the log, so a pointer left registered would dangle.
        for (VCallback* pEvent : Events())
            pEvent->DeregisterCallback(this);
    }
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        // The cast is unchecked and holds because the log registers only for the four input events
        // in Events().
        const int code = static_cast<VisInputEventData*>(pData)->m_iCode;
        lines.push_back(std::string(pData->m_pSender->GetName()) + " " + std::to_string(code));
    }
    static std::vector<VCallback*> Events()
    {
        return {&VisEngineEvents::OnKeyDown, &VisEngineEvents::OnKeyUp, &VisEngineEvents::OnMouseButtonDown,
                &VisEngineEvents::OnMouseButtonUp};
    }
    std::vector<std::string> lines;
};

std::string Line(const VCallback& event, int code)
{
    return std::string(event.GetName()) + " " + std::to_string(code);
}

class VInputEventsTest : public ::testing::Test
{
protected:
    void SetUp() override { Devices().ResetDevices(); }
    void TearDown() override { Devices().ResetDevices(); }
    static VInputDeviceManager& Devices() { return VInputDeviceManager::Instance(); }
    static void Frame()
    {
        // A state set before this call shows up as events in the same frame.
        Devices().UpdateDevices();
        VInputEvents::RaiseFrameEvents();
    }
};

TEST_F(VInputEventsTest, KeysGoDownAndUpOnceWithTheirEventCode)
{
    InputEventLog log;
    Devices().GetKeyboard().SetKeyDown(VKEY_W, true);
    Devices().GetKeyboard().SetKeyDown(VKEY_ESCAPE, true);
    Frame();
    Frame(); // held: nothing new
    Devices().GetKeyboard().SetKeyDown(VKEY_W, false);
    Frame();
    // Escape is expected first although W was set first, so events do not follow the order of the
    // SetKeyDown calls. The code carried is the key constant less 62.
    const std::vector<std::string> expected = {Line(VisEngineEvents::OnKeyDown, VKEY_ESCAPE - 62),
                                               Line(VisEngineEvents::OnKeyDown, VKEY_W - 62),
                                               Line(VisEngineEvents::OnKeyUp, VKEY_W - 62)};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(VInputEventsTest, MouseButtonsCarryTheirButtonIndex)
{
    InputEventLog log;
    struct Case
    {
        int code;
        int index;
    };
    const Case cases[] = {{VMOUSE_BUTTON_LEFT, 0}, {VMOUSE_BUTTON_RIGHT, 1}, {VMOUSE_BUTTON_MIDDLE, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        log.lines.clear();
        Devices().GetMouse().SetButtonDown(c.code, true);
        Frame();
        Devices().GetMouse().SetButtonDown(c.code, false);
        Frame();
        const std::vector<std::string> expected = {Line(VisEngineEvents::OnMouseButtonDown, c.index),
                                                   Line(VisEngineEvents::OnMouseButtonUp, c.index)};
        EXPECT_EQ(log.lines, expected);
    }
    // Both button events of the last case are cleared from the log, so anything left after this
    // frame would come from the motion.
    Devices().GetMouse().AddMotion(5.0f, 5.0f);
    log.lines.clear();
    Frame();
    EXPECT_TRUE(log.lines.empty()) << "movement is no button";
}

} // namespace
