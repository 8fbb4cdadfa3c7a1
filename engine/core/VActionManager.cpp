/*
 * Holds the single action manager, which the first Instance call creates.
 */
#include "engine/core/VActionManager.h"

VActionManager& VActionManager::Instance()
{
    static VActionManager manager;
    return manager;
}
