// What the IBIS screen's tests share: a layout with the five display fields and every key, and
// a bus with nothing but a destination display.
#pragma once

#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/components/VehicleMatrixDisplayComponent.h"

#include <memory>
#include <string>

constexpr const char* kIBISKeys[] = {
    "A",     "B",     "C",     "D",     "E",     "F",     "MESSAGE", "LINE",  "ROUTE", "SPEAK", "DELETE",
    "ENTER", "NUM_0", "NUM_1", "NUM_2", "NUM_3", "NUM_4", "NUM_5",   "NUM_6", "NUM_7", "NUM_8", "NUM_9"};

inline std::string IBISLayout()
{
    std::string layout = "<dialog class=\"IBISDialog\" pos=\"0,0\" size=\"1024,512\">\n";
    for (const char* szField :
         {"DISPLAY_TEXT", "DISPLAY_LINE", "DISPLAY_TOUR", "DISPLAY_ZONE", "DISPLAY_CODE"})
        layout += std::string("<control type=\"VTextLabel\" name=\"") + szField +
                  "\" pos=\"700,40\" size=\"60,20\" text=\"\" />\n";
    int i = 0;
    for (const char* szKey : kIBISKeys) {
        const int x = 40 * (i % 11), y = 300 + 40 * (i / 11);
        layout += std::string("<control type=\"VPushButton\" name=\"") + szKey + "\" pos=\"" +
                  std::to_string(x) + "," + std::to_string(y) + "\" size=\"36,36\" />\n";
        ++i;
    }
    return layout + "</dialog>\n";
}

// A bus with nothing but its destination display.
class DisplayBus : public VehicleBase
{
public:
    DisplayBus() : VehicleBase(TAG_CAR)
    {
        m_Components.push_back(std::make_unique<VehicleMatrixDisplayComponent>(this, nullptr));
    }
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}
};
