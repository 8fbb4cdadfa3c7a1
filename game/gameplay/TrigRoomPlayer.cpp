/*
 * Registers the player trigger, publishes its room, conversation and play-once setting, and
 * archives them along with whether the conversation was reached.
 */
#include "game/gameplay/TrigRoomPlayer.h"

V_IMPLEMENT_TYPE(TrigRoomPlayer, IVObjectComponent)

V_BEGIN_VARTABLE(TrigRoomPlayer)
V_VARIABLE(m_iRoomID, "-1", "The global ID for this room.")
V_VARIABLE(m_szConversaton, "", "The conversation that will be triggered by this box")
V_VARIABLE(m_bPlayOnce, "TRUE", "Defines whether the conversation can only be triggerd once by this trap")
V_END_VARTABLE(TrigRoomPlayer)

TrigRoomPlayer::TrigRoomPlayer() = default;
TrigRoomPlayer::~TrigRoomPlayer() = default;

void TrigRoomPlayer::ExchangeFields(VArchive& ar, uint8_t)
{
    ar.Exchange(m_iRoomID);
    ar.Exchange(m_szConversaton);
    ExchangeBoolAsInt(ar, m_bPlayOnce);
    // Saved although it is runtime state, so that a conversation already reached is still marked
    // as such after loading. The order of these four exchanges is the archive's layout.
    ar.Exchange(m_bPlayed);
    if (ar.IsLoading())
        m_bInitialised = false;
}
