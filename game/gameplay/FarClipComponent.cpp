#include "game/gameplay/FarClipComponent.h"

V_IMPLEMENT_TYPE(FarClipComponent, IVObjectComponent)

V_BEGIN_VARTABLE(FarClipComponent)
V_VARIABLE(m_fFarClipDistance, "32000.0", "FarClip-distance")
V_VARIABLE(m_fNearClipDistance, "5.0", "NearClip-distance")
V_VARIABLE(m_fFogDistance, "32000.0", "Fog-distance")
V_VARIABLE(m_bActivateByTrigger, "TRUE", "A Trigger is the activator for far clip settings.")
V_VARIABLE(m_fActivationDistance, "0.0",
           "Far clip settings by distance. The Trigger activation must be set to False.")
V_END_VARTABLE(FarClipComponent)

FarClipComponent::FarClipComponent() = default;
FarClipComponent::~FarClipComponent() = default;

void FarClipComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_fFarClipDistance);
    ar.Exchange(m_fNearClipDistance);
    ar.Exchange(m_fFogDistance);
    ExchangeBoolAsInt(ar, m_bActivateByTrigger);
    ar.Exchange(m_fActivationDistance);
}
