/*
 * Registers the wheel cap component, publishes its index for editing, with -1 as the default, and
 * archives that index.
 */
#include "game/gameplay/WheelCapComponent.h"

V_IMPLEMENT_TYPE(WheelCapComponent, IVObjectComponent)

V_BEGIN_VARTABLE(WheelCapComponent)
V_VARIABLE(m_iIndex, "-1", "Index of the Wheel cap.")
V_END_VARTABLE(WheelCapComponent)

WheelCapComponent::WheelCapComponent() = default;
WheelCapComponent::~WheelCapComponent() = default;

void WheelCapComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iIndex);
}
