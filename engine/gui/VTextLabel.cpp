#include "engine/gui/VTextLabel.h"

V_IMPLEMENT_TYPE(VTextLabel, VDlgControlBase)
