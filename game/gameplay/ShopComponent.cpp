/*
 * Registers the shop's type and its three stock flags for editing and storage.
 */
#include "game/gameplay/ShopComponent.h"

V_IMPLEMENT_TYPE(ShopComponent, IVObjectComponent)

V_BEGIN_VARTABLE(ShopComponent)
V_VARIABLE(m_bHasCoffee, "TRUE", "Coffee is available in this shop.")
V_VARIABLE(m_bHasFuse, "TRUE", "Fuse is available in this shop.")
V_VARIABLE(m_bHasVBelt, "TRUE", "V_Belt is available in this shop.")
V_END_VARTABLE(ShopComponent)

ShopComponent::ShopComponent() = default;
ShopComponent::~ShopComponent() = default;

// The order of these calls is the stored layout; changing it would misread data already saved.
void ShopComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ExchangeBoolAsInt(ar, m_bHasCoffee);
    ExchangeBoolAsInt(ar, m_bHasFuse);
    ExchangeBoolAsInt(ar, m_bHasVBelt);
}
