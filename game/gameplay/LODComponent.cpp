/*
 * Registers the component and carries its one text, unparsed, between editor, member and record.
 */
#include "game/gameplay/LODComponent.h"

V_IMPLEMENT_TYPE(LODComponent, IVObjectComponent)

V_BEGIN_VARTABLE(LODComponent)
V_VARIABLE(m_szLODString, "", "")
V_END_VARTABLE(LODComponent)

LODComponent::LODComponent() = default;
LODComponent::~LODComponent() = default;

void LODComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_szLODString);
}
