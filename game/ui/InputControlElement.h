// One binding row of the input settings menu: an action's binding for one device column, with
// the label and button the menu made for it.
#pragma once

#include <string>

class VPushButton;
class VTextLabel;

struct InputControlElement
{
    int group = 0;
    int column = 0; // 0 keyboard and mouse (the first binding), 1 controller (the second)
    VTextLabel* label = nullptr;
    VPushButton* button = nullptr;
    std::string name; // the binding's display name, or the empty-slot text
    int deviceType = 0;
    int code = 0;
    int row = 0; // the action's position in its group
};
