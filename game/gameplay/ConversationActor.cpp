/*
 * Registers the conversation actor with its editor variables and moves its three fields through
 * one archive routine.
 */
#include "game/gameplay/ConversationActor.h"

V_IMPLEMENT_TYPE(ConversationActor, IVObjectComponent)

V_BEGIN_VARTABLE(ConversationActor)
V_VARIABLE(m_iActorID, "-1", "The global ID for this actor.")
V_VARIABLE(m_szActorIcon, "", "filename + path for the avatar icon")
V_VARIABLE(m_szActorName, "", "Name of the actor that will be displayed in dialogs")
V_END_VARTABLE(ConversationActor)

ConversationActor::ConversationActor() = default;
ConversationActor::~ConversationActor() = default;

void ConversationActor::ExchangeFields(VArchive& ar, uint8_t)
{
    // These three calls fix the record's layout, so the order must match data already stored.
    ar.Exchange(m_iActorID);
    ar.Exchange(m_szActorIcon);
    ar.Exchange(m_szActorName);
}
