// The first system joystick through SDL's joystick API. SDL numbers its axes without saying
// what they are, so the first three become X, Y and Z, the next three the rotations and any
// further ones sliders; buttons and hats follow, each named with its number.
#pragma once

#include "engine/base/VJoystickSource.h"

#include <memory>
#include <string>
#include <vector>

struct _SDL_Joystick;

class VSDLJoystick : public VJoystickSource
{
public:
    // Null when SDL's joystick subsystem does not start or no joystick is attached.
    static std::unique_ptr<VJoystickSource> OpenFirst();
    ~VSDLJoystick() override;

    std::string GetName() const override;
    std::vector<VJoystickObjectInfo> GetObjects() const override { return m_objects; }
    bool Pump(VJoystick& joystick) override;

    // SDL's hat bits as an angle in hundredths of a degree, or the centred value.
    static int HatAngle(unsigned char hatBits);

private:
    enum class Kind
    {
        Axis,
        Button,
        Hat
    };
    struct Element
    {
        Kind kind;
        int index; // SDL's number of the axis, button or hat
    };

    explicit VSDLJoystick(_SDL_Joystick* pJoystick);
    void Describe();
    void AddElement(Kind kind, int index, VJoystickObjectInfo info);
    int ReadRaw(const Element& element) const;

    _SDL_Joystick* m_pJoystick;
    std::vector<Element> m_elements;
    std::vector<VJoystickObjectInfo> m_objects;
    std::vector<int> m_lastRaw;
};
