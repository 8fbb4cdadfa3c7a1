// What the module's four exports do: start the game, run one step per call (load the world,
// start a game, idle while paused, or run a frame), shut down, and hand out the plug-in.
#pragma once

class IVisPlugin_cl;

class GameModule
{
public:
    static void Init();
    static bool Run();
    static void DeInit();
    static IVisPlugin_cl* GetEnginePlugin();

    // The engine plug-ins the game needs; the physics also becomes the static meshes' collision world.
    static void LoadEnginePlugins();

    static constexpr const char* WORLD_SCENE = "Solvara";

private:
    static void LoadRequestedWorld();
};
