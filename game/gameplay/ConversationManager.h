// Stand-in: the conversations with passengers and passers-by. Until they are built it holds only what the
// cameras read: the index of the running conversation, -1 while none runs (the chase, player
// and vehicle cameras stand still during one), and the items whose conversation was asked for.
#pragma once

#include <vector>

class ItemComponent;

class ConversationManager
{
public:
    static constexpr int NO_CONVERSATION = -1;

    static ConversationManager& Instance();

    bool IsConversationRunning() const { return m_iCurrentConversation != NO_CONVERSATION; }
    void StartItemConversation(ItemComponent* pItem) { m_StartedItems.push_back(pItem); }

    int m_iCurrentConversation = NO_CONVERSATION;
    std::vector<ItemComponent*> m_StartedItems; // not owned
};
