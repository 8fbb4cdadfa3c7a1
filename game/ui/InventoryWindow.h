// Stand-in: the window of the carried items, opened by the inventory key.
#pragma once

#include "game/ui/RecordedWindow.h"

class InventoryWindow : public RecordedWindow<InventoryWindow>
{
};
