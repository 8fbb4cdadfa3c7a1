// SDL's events as the window back-end hands them to the keyboard, the mouse and the game
// controller. Only SDL's event queue is started, so no window or display is needed.
#include "engine/backend/gl/VSDLEventPump.h"
#include "engine/base/VInputDeviceManager.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

// The tests put made-up events in SDL's queue, let Frame pump them into the input devices, and
// read the devices back. The devices are one shared instance that outlives each test, so they are
// reset before and after; the pump is new for each test and so starts with its own focus state.
class SDLEventPumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ends the test when the queue cannot start, since the pushed events would have nowhere to
        // go.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        Devices().ResetDevices();
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        Devices().ResetDevices();
        // The focus is set apart from the reset, so that a test that ends while the focus is lost
        // does not leave the controller refusing the next one.
        Devices().GetJoystick().SetFocused(true);
    }

    static VInputDeviceManager& Devices() { return VInputDeviceManager::Instance(); }
    static VKeyboard& Keyboard() { return Devices().GetKeyboard(); }
    static VMouse& Mouse() { return Devices().GetMouse(); }

    // Only the scancode is filled in, the key's place on the keyboard; the layout-dependent key
    // symbol stays zero.
    static void PushKey(SDL_Scancode scancode, bool bDown, bool bRepeat = false)
    {
        SDL_Event event{};
        event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = bRepeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&event);
    }
    static void PushButton(Uint8 button, bool bDown)
    {
        SDL_Event event{};
        event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
    static void PushMotion(int dx, int dy)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        SDL_PushEvent(&event);
    }
    // The direction tells whether the system has reversed the wheel's sign.
    static void PushWheel(int y, Uint32 direction)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        event.wheel.direction = direction;
        SDL_PushEvent(&event);
    }
    static void PushWindowEvent(SDL_WindowEventID id)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        SDL_PushEvent(&event);
    }
    static void PushQuit()
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }

    // One engine frame's input: the pump, then the devices advance.
    VSDLEventPump::Result Frame()
    {
        // The order matters: the pump hands over what happened since the last frame, and the
        // update then makes it this frame's state. Swapped, each event would show one frame late.
        const VSDLEventPump::Result result = m_pump.Pump();
        Devices().UpdateDevices();
        return result;
    }

    VSDLEventPump m_pump;
};

TEST_F(SDLEventPumpTest, KeysGoDownAndUpByTheirPlaceOnTheKeyboard)
{
    PushKey(SDL_SCANCODE_F8, true);
    Frame();
    EXPECT_TRUE(Keyboard().IsKeyDown(VKEY_F8));
    EXPECT_TRUE(Keyboard().WasPressedThisFrame(VKEY_F8));

    PushKey(SDL_SCANCODE_F8, false);
    Frame();
    EXPECT_FALSE(Keyboard().IsKeyDown(VKEY_F8));
}

// Press and release arrive in the same pump. Taken at face value the key would end up and the game
// would miss the tap, so the release has to wait for the next frame.
TEST_F(SDLEventPumpTest, ATapBetweenTwoFramesIsDownForOneFrame)
{
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_TRUE(Keyboard().WasPressedThisFrame(VKEY_ENTER));
    EXPECT_TRUE(Mouse().IsButtonDown(VMOUSE_BUTTON_LEFT));

    // No new events are pushed: the release held back from the first frame takes effect here.
    Frame();
    EXPECT_FALSE(Keyboard().IsKeyDown(VKEY_ENTER));
    EXPECT_FALSE(Mouse().IsButtonDown(VMOUSE_BUTTON_LEFT));
}

TEST_F(SDLEventPumpTest, KeyRepeatsAndUnknownKeysChangeNothing)
{
    // The key goes down in a frame of its own, so that the next frame starts with it held.
    PushKey(SDL_SCANCODE_W, true);
    Frame();
    // A repeat of a held key followed by its release in one frame releases it at once.
    PushKey(SDL_SCANCODE_W, true, true);
    PushKey(SDL_SCANCODE_W, false);
    PushKey(SDL_SCANCODE_F13, true);
    Frame();
    EXPECT_FALSE(Keyboard().IsKeyDown(VKEY_W));
    // Looking at every code, and not just W, shows that F13, which has no engine code, did not
    // press some other key.
    for (int code = VINPUT_KEYBOARD_FIRST; code <= VINPUT_KEYBOARD_LAST; ++code)
        EXPECT_FALSE(Keyboard().IsKeyDown(code)) << "code " << code;
}

TEST_F(SDLEventPumpTest, MouseButtonsMotionAndWheelReachTheMouse)
{
    PushButton(SDL_BUTTON_RIGHT, true);
    PushButton(SDL_BUTTON_MIDDLE, true);
    PushButton(SDL_BUTTON_X1, true);
    // Motions within one frame add up: 3 + 2 gives 5 across and 4 - 1 gives 3 down, each then
    // scaled by the units per pixel.
    PushMotion(3, 4);
    PushMotion(2, -1);
    PushWheel(1, SDL_MOUSEWHEEL_NORMAL);
    Frame();
    EXPECT_TRUE(Mouse().IsButtonDown(VMOUSE_BUTTON_RIGHT));
    EXPECT_TRUE(Mouse().IsButtonDown(VMOUSE_BUTTON_MIDDLE));
    // The extra button pushed above has no engine code and must not land on the left one.
    EXPECT_FALSE(Mouse().IsButtonDown(VMOUSE_BUTTON_LEFT));
    EXPECT_FLOAT_EQ(Mouse().GetDeltaX(), 5.0f * VSDLEventPump::MOUSE_UNITS_PER_PIXEL);
    EXPECT_FLOAT_EQ(Mouse().GetDeltaY(), 3.0f * VSDLEventPump::MOUSE_UNITS_PER_PIXEL);
    EXPECT_FLOAT_EQ(Mouse().GetWheelDelta(), 1.0f);

    // A flipped wheel still reports away from the user as positive.
    PushWheel(2, SDL_MOUSEWHEEL_FLIPPED);
    Frame();
    EXPECT_FLOAT_EQ(Mouse().GetWheelDelta(), -2.0f);
    // Motion belongs to the frame it came in: with none pushed since, the earlier 5 pixels are
    // gone.
    EXPECT_FLOAT_EQ(Mouse().GetDeltaX(), 0.0f);
}

TEST_F(SDLEventPumpTest, QuitIsReported)
{
    // A frame without the event comes first, to show that the result is not simply true from the
    // start.
    EXPECT_FALSE(Frame().bQuit);
    PushQuit();
    EXPECT_TRUE(Frame().bQuit);
}

TEST_F(SDLEventPumpTest, LosingTheFocusReleasesEverythingHeldAndTheController)
{
    VJoystick& joystick = Devices().GetJoystick();
    // A scripted device stands in for hardware, so the controller can be opened and acquired on
    // any machine.
    joystick.AttachScriptedDevice("Wheel", {});
    ASSERT_TRUE(joystick.Open());

    PushKey(SDL_SCANCODE_UP, true);
    PushButton(SDL_BUTTON_LEFT, true);
    Frame();
    // Proves the key was held first; otherwise finding it up after the focus is lost would mean
    // nothing.
    ASSERT_TRUE(Keyboard().IsKeyDown(VKEY_UP));

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(m_pump.IsFocused());
    EXPECT_FALSE(Keyboard().IsKeyDown(VKEY_UP));
    // Released as a change, so the frame's key-up events still tell the game.
    EXPECT_TRUE(Keyboard().GetPreviousValue(VKEY_UP) > 0.0f);
    EXPECT_FALSE(Mouse().IsButtonDown(VMOUSE_BUTTON_LEFT));
    // The controller stays open but cannot be acquired until the focus returns.
    EXPECT_FALSE(joystick.Acquire());

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_TRUE(m_pump.IsFocused());
    EXPECT_TRUE(joystick.Acquire());

    // The controller is shared with other tests, so the scripted device is closed and taken off
    // again.
    joystick.Close();
    joystick.DetachScriptedDevice();
}

TEST_F(SDLEventPumpTest, WithoutTheFocusTheMouseMovesNothing)
{
    // The pointer crossing the game while another window has the focus must not turn its view;
    // the motion before the focus went, and after it came back, still counts.
    PushMotion(4, 0);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushMotion(100, -50);
    // All three events are pumped in one frame, so the focus must be followed event by event: 4
    // counts, while the 100 and -50 after the loss do not.
    Frame();
    EXPECT_FLOAT_EQ(Mouse().GetDeltaX(), 4.0f * VSDLEventPump::MOUSE_UNITS_PER_PIXEL);
    EXPECT_FLOAT_EQ(Mouse().GetDeltaY(), 0.0f);

    // A whole frame without the focus: the loss is remembered from one pump to the next.
    PushMotion(30, 20);
    Frame();
    EXPECT_FLOAT_EQ(Mouse().GetDeltaX(), 0.0f);
    EXPECT_FLOAT_EQ(Mouse().GetDeltaY(), 0.0f);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Pushed after the focus event in the same frame, so it counts in full, and the 20 ignored
    // before is not made up for.
    PushMotion(0, 6);
    Frame();
    EXPECT_FLOAT_EQ(Mouse().GetDeltaY(), 6.0f * VSDLEventPump::MOUSE_UNITS_PER_PIXEL);
}

} // namespace
