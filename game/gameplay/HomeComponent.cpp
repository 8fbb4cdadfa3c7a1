/*
 * Registers the component and its two editor choices, and passes the home type and then the entry
 * type through the record, both as plain unchecked numbers.
 */
#include "game/gameplay/HomeComponent.h"

V_IMPLEMENT_TYPE(HomeComponent, IVObjectComponent)

V_BEGIN_VARTABLE(HomeComponent)
V_VARIABLE_ENUM(m_iHomeType, "HOME_OLD_HOUSE,HOME_APPARTMENT", "HOME_OLD_HOUSE", "")
V_VARIABLE_ENUM(m_iEntryType, "HOME_ACCESS,HOME_EXIT", "HOME_ACCESS", "")
V_END_VARTABLE(HomeComponent)

HomeComponent::HomeComponent() = default;
HomeComponent::~HomeComponent() = default;

void HomeComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iHomeType);
    ar.Exchange(m_iEntryType);
}
