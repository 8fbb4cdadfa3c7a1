// An entity that takes part in dialogs and cut-scenes as the actor of that id.
#pragma once

#include "game/gameplay/GameplayComponent.h"

#include <string>

class ConversationActor : public GameplayComponent<ConversationActor, &ComponentManager::m_ConversationActors>
{
    V_DECLARE_TYPE(ConversationActor)
    V_DECLARE_VARTABLE

public:
    ConversationActor();
    void ExchangeFields(VArchive& ar, uint8_t version);

    int m_iActorID = -1;
    std::string m_szActorIcon;
    std::string m_szActorName;

protected:
    ~ConversationActor() override;
};
