// One control of the game controller (an axis, slider, button or hat) as the game sees it: the
// data offset that bindings in Input.xml keep, the action bound to it and its normalised value.
// The subclasses turn the device's raw values into that value; the GameController owns them all.
#pragma once

#include "engine/base/VFourCC.h"
#include "engine/base/VJoystickSource.h"

#include <cstdint>
#include <string>

struct InputAction;

class JoystickControl
{
public:
    static constexpr uint32_t TYPE_BUTTON = VFourCC("BTTN");
    static constexpr uint32_t TYPE_LINEAR_AXIS = VFourCC("LAXS");
    static constexpr uint32_t TYPE_ROTATION_AXIS = VFourCC("RAXS");
    static constexpr uint32_t TYPE_SLIDER = VFourCC("SLID");
    static constexpr uint32_t TYPE_DIRECTIONAL = VFourCC("DRCT");

    virtual ~JoystickControl() = default;
    JoystickControl(const JoystickControl&) = delete;
    JoystickControl& operator=(const JoystickControl&) = delete;

    virtual void Reset();
    virtual void Update(int iRaw);

    // Axes are read through their pedal or steering value, never as an action's value.
    bool IsAxis() const { return typeTag == TYPE_LINEAR_AXIS || typeTag == TYPE_ROTATION_AXIS; }

    uint32_t typeTag;
    VJoystickObjectType objectType = VJoystickObjectType::Button;
    int objectIndex = -1; // the engine joystick's number of the object
    int dataOffset = 0;
    std::string name;
    InputAction* boundAction = nullptr;
    float value = 0.0f;
    int rawValue = 0;

protected:
    explicit JoystickControl(uint32_t iTypeTag) : typeTag(iTypeTag) {}
};
