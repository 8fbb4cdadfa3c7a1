/*
 * Builds the one shared conversation manager on the first Instance call.
 */
#include "game/gameplay/ConversationManager.h"

ConversationManager& ConversationManager::Instance()
{
    static ConversationManager manager;
    return manager;
}
