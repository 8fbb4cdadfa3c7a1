// Stand-in: the window of the active schedule's route.
#pragma once

#include "game/ui/RecordedWindow.h"

class RouteInfoWindow : public RecordedWindow<RouteInfoWindow>
{
};
