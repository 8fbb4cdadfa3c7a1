// A controller's rotation axis (about X, Y or Z): read exactly like a linear axis, told apart
// only by its type tag.
#pragma once

#include "game/core/input/LinearAxisControl.h"

class RotationAxisControl : public LinearAxisControl
{
public:
    explicit RotationAxisControl(uint32_t iAxisId) : LinearAxisControl(TYPE_ROTATION_AXIS, iAxisId) {}
};
