/*
 * Opens SDL's joystick 0 and turns changes of its controls into events. Construction lists axes,
 * then buttons, then hats in three parallel vectors: what to read from SDL, how to describe it and
 * the value last seen. Pump refreshes SDL's state, compares each element with its last value and
 * posts the differences. An event's object number is the position in these vectors, so they must
 * keep the same length and order.
 */
#include "engine/backend/gl/VSDLJoystick.h"

#include "engine/base/VJoystick.h"

#include <SDL2/SDL.h>

#include <string>

namespace {

constexpr int kFirstSliderAxis = 6;

constexpr VJoystickObjectType kAxisTypes[kFirstSliderAxis] = {
    VJoystickObjectType::AxisX,     VJoystickObjectType::AxisY,     VJoystickObjectType::AxisZ,
    VJoystickObjectType::RotationX, VJoystickObjectType::RotationY, VJoystickObjectType::RotationZ};
constexpr const char* kAxisNames[kFirstSliderAxis] = {"X Axis",     "Y Axis",     "Z Axis",
                                                      "X Rotation", "Y Rotation", "Z Rotation"};

struct HatDirection
{
    Uint8 bits;
    int angle;
};

// Diagonals need entries of their own: SDL reports them as two bits set together, and HatAngle
// compares whole values.
constexpr HatDirection kHatDirections[] = {
    {SDL_HAT_UP, 0},       {SDL_HAT_RIGHTUP, 4500},   {SDL_HAT_RIGHT, 9000}, {SDL_HAT_RIGHTDOWN, 13500},
    {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500}, {SDL_HAT_LEFT, 27000}, {SDL_HAT_LEFTUP, 31500},
};

VJoystickObjectInfo AxisInfo(int axis)
{
    VJoystickObjectInfo info;
    if (axis < kFirstSliderAxis) {
        info.type = kAxisTypes[axis];
        info.name = kAxisNames[axis];
    } else {
        info.type = VJoystickObjectType::Slider;
        // Axis 6 becomes "Slider 1", axis 7 "Slider 2".
        info.name = "Slider " + std::to_string(axis - kFirstSliderAxis + 1);
    }
    info.minimum = SDL_JOYSTICK_AXIS_MIN;
    info.maximum = SDL_JOYSTICK_AXIS_MAX;
    return info;
}

VJoystickObjectInfo NumberedInfo(VJoystickObjectType type, const char* szPrefix, int index)
{
    VJoystickObjectInfo info;
    info.type = type;
    info.name = szPrefix + std::to_string(index + 1);
    return info;
}

} // namespace

std::unique_ptr<VJoystickSource> VSDLJoystick::OpenFirst()
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return nullptr;
    SDL_Joystick* pJoystick = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
    if (!pJoystick) {
        // SDL counts the starts of a subsystem, so the successful start above is undone here; once
        // a joystick is open, the destructor does it.
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return nullptr;
    }
    return std::unique_ptr<VJoystickSource>(new VSDLJoystick(pJoystick));
}

VSDLJoystick::VSDLJoystick(SDL_Joystick* pJoystick) : m_pJoystick(pJoystick)
{
    Describe();
}

VSDLJoystick::~VSDLJoystick()
{
    SDL_JoystickClose(m_pJoystick);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::string VSDLJoystick::GetName() const
{
    const char* szName = SDL_JoystickName(m_pJoystick);
    return szName ? szName : "Joystick";
}

void VSDLJoystick::Describe()
{
    // AddElement stores each control's present value as the baseline, so the state must be fresh;
    // a button already held now raises no event until it changes.
    SDL_JoystickUpdate();
    for (int axis = 0; axis < SDL_JoystickNumAxes(m_pJoystick); ++axis)
        AddElement(Kind::Axis, axis, AxisInfo(axis));
    for (int button = 0; button < SDL_JoystickNumButtons(m_pJoystick); ++button)
        AddElement(Kind::Button, button, NumberedInfo(VJoystickObjectType::Button, "Button ", button));
    for (int hat = 0; hat < SDL_JoystickNumHats(m_pJoystick); ++hat)
        AddElement(Kind::Hat, hat, NumberedInfo(VJoystickObjectType::Hat, "Hat ", hat));
}

void VSDLJoystick::AddElement(Kind kind, int index, VJoystickObjectInfo info)
{
    m_elements.push_back({kind, index});
    m_objects.push_back(std::move(info));
    // ReadRaw takes the element just appended, so this must come after the first push_back.
    m_lastRaw.push_back(ReadRaw(m_elements.back()));
}

int VSDLJoystick::ReadRaw(const Element& element) const
{
    switch (element.kind) {
    case Kind::Axis:
        return SDL_JoystickGetAxis(m_pJoystick, element.index);
    case Kind::Button:
        return SDL_JoystickGetButton(m_pJoystick, element.index) ? VJoystick::BUTTON_DOWN : 0;
    case Kind::Hat:
        return HatAngle(SDL_JoystickGetHat(m_pJoystick, element.index));
    }
    return 0;
}

bool VSDLJoystick::Pump(VJoystick& joystick)
{
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(m_pJoystick))
        return false;
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const int raw = ReadRaw(m_elements[i]);
        if (raw == m_lastRaw[i])
            continue;
        // Storing the value makes a change count once: a button held over ten pumps gives one
        // event when pressed and one when released.
        m_lastRaw[i] = raw;
        joystick.PostEvent(static_cast<int>(i), raw);
    }
    return true;
}

int VSDLJoystick::HatAngle(unsigned char hatBits)
{
    for (const HatDirection& direction : kHatDirections) {
        if (direction.bits == hatBits)
            return direction.angle;
    }
    // Reached with no bit set and with combinations outside the table, such as up together with
    // down.
    return VJoystick::HAT_CENTRED;
}
