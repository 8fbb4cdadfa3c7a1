// What the work windows write into their controls: texts of Strings\GameStrings.xml by a key
// made from a number, and a control's text set where the layout has the control.
#pragma once

#include <string>

class VDialog;

namespace WindowTexts {
// The text under the key the format makes from the number ("ScheduleRoute%d" and 1).
std::string GameText(const char* szFormat, int iNumber);
// A layout without the control is left alone.
void SetControlText(VDialog& dialog, const char* szName, const std::string& text);
} // namespace WindowTexts
