/*
 * Registers the component with its editor variables and keeps action type, text ID and target key
 * in the record, in that order. The editor list stops at REPLACE_FUSE, but the record takes a
 * number beyond it unchanged.
 */
#include "game/gameplay/InteractiveComponent.h"

V_IMPLEMENT_TYPE(InteractiveComponent, IVObjectComponent)

V_BEGIN_VARTABLE(InteractiveComponent)
V_VARIABLE_ENUM(m_iActionType, "LIGHTSWITCH,TELEPORTER,VEHICLE_ENGINE_COVER,REPLACE_VBELT,REPLACE_FUSE",
                "LIGHTSWITCH", "Action type.")
V_VARIABLE(m_szActionTextID, "", "Name of the text ID.")
V_VARIABLE(m_szTargetObjectKey, "", "Object key of the target node.")
V_END_VARTABLE(InteractiveComponent)

InteractiveComponent::InteractiveComponent() = default;
InteractiveComponent::~InteractiveComponent() = default;

void InteractiveComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iActionType);
    ar.Exchange(m_szActionTextID);
    ar.Exchange(m_szTargetObjectKey);
}
