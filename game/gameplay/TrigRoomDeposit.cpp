/*
 * Registers the deposit trigger, publishes its room ID for editing and archives that ID.
 */
#include "game/gameplay/TrigRoomDeposit.h"

V_IMPLEMENT_TYPE(TrigRoomDeposit, IVObjectComponent)

V_BEGIN_VARTABLE(TrigRoomDeposit)
V_VARIABLE(m_iRoomID, "-1", "The global ID for this room.")
V_END_VARTABLE(TrigRoomDeposit)

TrigRoomDeposit::TrigRoomDeposit() = default;
TrigRoomDeposit::~TrigRoomDeposit() = default;

void TrigRoomDeposit::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iRoomID);
    // The observing flag isn't archived; a load resets it, while a save leaves the running box as
    // it is.
    if (ar.IsLoading())
        m_bInitialised = false;
}
