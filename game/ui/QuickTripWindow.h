// Stand-in: the window of the quick trip to a chosen place, offered in a pickup or a van.
#pragma once

#include "game/ui/RecordedWindow.h"

class QuickTripWindow : public RecordedWindow<QuickTripWindow>
{
};
