// The module's exports: the launcher's three calls and the engine's plug-in query.
#include "game/core/app/GameModule.h"

#define GAME_EXPORT extern "C" __attribute__((visibility("default")))

GAME_EXPORT void InitGameModule()
{
    GameModule::Init();
}

GAME_EXPORT bool RunGameModule()
{
    return GameModule::Run();
}

GAME_EXPORT void DeInitGameModule()
{
    GameModule::DeInit();
}

GAME_EXPORT IVisPlugin_cl* GetEnginePlugin()
{
    return GameModule::GetEnginePlugin();
}

// The engine's plug-in loader asks for either name; both are one function.
GAME_EXPORT IVisPlugin_cl* GetEnginePlugin_GamePlugin() __attribute__((alias("GetEnginePlugin")));
