/*
 * Registers the bridge component and exchanges the chosen bridge as an integer; the names in the
 * variable table follow the order of BridgeType.
 */
#include "game/gameplay/BridgePassComponent.h"

V_IMPLEMENT_TYPE(BridgePassComponent, IVObjectComponent)

V_BEGIN_VARTABLE(BridgePassComponent)
V_VARIABLE_ENUM(m_iBridgeType, "GOLDEN_GATE_BRIDGE,BAY_BRIDGE", "GOLDEN_GATE_BRIDGE", "")
V_END_VARTABLE(BridgePassComponent)

BridgePassComponent::BridgePassComponent() = default;
BridgePassComponent::~BridgePassComponent() = default;

void BridgePassComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iBridgeType);
}
