// A controller axis such as the steering wheel or a pedal: a centred value from -1 to 1 outside
// the dead band around the centre, and a pedal value from 1 at the range's minimum to 0 at its
// maximum. The rotation axes share all of it.
#pragma once

#include "game/core/input/JoystickControl.h"

class LinearAxisControl : public JoystickControl
{
public:
    static constexpr uint32_t AXIS_X = VFourCC("CAXX");
    static constexpr uint32_t AXIS_Y = VFourCC("CAXY");
    static constexpr uint32_t AXIS_Z = VFourCC("CAXZ");
    // Half the range dead would leave nothing to scale (a division by zero, then a sign flip).
    static constexpr float MAX_DEAD_FRACTION = 0.49f;

    explicit LinearAxisControl(uint32_t iAxisId) : LinearAxisControl(TYPE_LINEAR_AXIS, iAxisId) {}

    // The dead fraction is of the whole range and is clamped to [0, MAX_DEAD_FRACTION].
    void Configure(int iMinimum, int iMaximum, float fDeadFraction);
    void Reset() override;
    void Update(int iRaw) override;

    uint32_t axisId;
    int minimum = 0;
    int maximum = 0;
    float negativeRange = 0.0f;
    float positiveRange = 0.0f;
    float centre = 0.0f;
    float deadBand = 0.0f;
    float scale = 0.0f;
    float pedalValue = 0.0f;

protected:
    LinearAxisControl(uint32_t iTypeTag, uint32_t iAxisId) : JoystickControl(iTypeTag), axisId(iAxisId) {}

private:
    float CentredValue(float fOffset) const;
    float PedalValue(int iRaw) const;
};
