/*
 * Registers the activator type and exchanges its id alone; the active flag is not part of these
 * fields, so a new activator starts switched off.
 */
#include "game/gameplay/AccidentActivatorComponent.h"

V_IMPLEMENT_TYPE(AccidentActivatorComponent, IVObjectComponent)

V_BEGIN_VARTABLE(AccidentActivatorComponent)
V_VARIABLE(m_iID, "-1", "The global ID.")
V_END_VARTABLE(AccidentActivatorComponent)

AccidentActivatorComponent::AccidentActivatorComponent() = default;
AccidentActivatorComponent::~AccidentActivatorComponent() = default;

void AccidentActivatorComponent::ExchangeFields(VArchive& ar, uint8_t)
{
    ExchangeIntAsUnsigned(ar, m_iID);
}
