#include "game/environment/VoiceManager.h"

VoiceManager& VoiceManager::Instance()
{
    static VoiceManager manager;
    return manager;
}
