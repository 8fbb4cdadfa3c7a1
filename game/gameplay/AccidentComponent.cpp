/*
 * Registers the accident type, exchanges its id and switches the scene by writing one visibility
 * mask to the owner and its children.
 */
#include "game/gameplay/AccidentComponent.h"

#include "engine/core/VisBaseEntity_cl.h"

V_IMPLEMENT_TYPE(AccidentComponent, IVObjectComponent)

V_BEGIN_VARTABLE(AccidentComponent)
V_VARIABLE(m_iID, "-1", "The global ID.")
V_END_VARTABLE(AccidentComponent)

AccidentComponent::AccidentComponent() = default;
AccidentComponent::~AccidentComponent() = default;

void AccidentComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ExchangeIntAsUnsigned(ar, m_iID);
}
void AccidentComponent::SetActive(bool bActive)
{
    const uint32_t mask = bActive ? VisBaseEntity_cl::VISIBLE_ALL : 0u;
    if (auto* pOwner = static_cast<VisBaseEntity_cl*>(GetOwner())) {
        pOwner->SetVisibleBitmask(mask);
        // Children that are not entities are skipped, as the cast below is valid for entities
        // only.
        for (VisObject3D_cl* pChild : pOwner->GetChildren())
            if (pChild->IsOfType(&VisBaseEntity_cl::s_Type))
                static_cast<VisBaseEntity_cl*>(pChild)->SetVisibleBitmask(mask);
    }
    m_bShown = bActive;
}
