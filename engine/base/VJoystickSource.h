// What the engine knows of each control of a game controller, and the interface of the places
// a controller's state comes from: SDL's joystick API in a windowed game. Headless runs and
// tests have no source; they script the device on VJoystick itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

class VJoystick;

enum class VJoystickObjectType
{
    AxisX,
    AxisY,
    AxisZ,
    RotationX,
    RotationY,
    RotationZ,
    Slider,
    Button,
    Hat
};

struct VJoystickObjectInfo
{
    VJoystickObjectType type = VJoystickObjectType::Button;
    std::string name;
    int minimum = 0; // axes and sliders: the raw range
    int maximum = 0;
    int deadZone = -1; // axes: the device's own dead zone in 1/10000 of the range; -1 when it has none
};

class VJoystickSource
{
public:
    virtual ~VJoystickSource() = default;

    virtual std::string GetName() const = 0;
    virtual std::vector<VJoystickObjectInfo> GetObjects() const = 0;
    // Posts every change since the last call to the joystick, in the raw forms VJoystick
    // describes; false when the device has gone.
    virtual bool Pump(VJoystick& joystick) = 0;
};
