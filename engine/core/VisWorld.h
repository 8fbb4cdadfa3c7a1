// Loads and unloads the world. Loading always unloads the current world first (the world-unload
// event); the empty world (no name) stops there, a scene raises the scene-loaded event once its
// file is read. The application hears the load's progress through OnLoadWorldStatus.
#pragma once

#include <string>

class VisWorld
{
public:
    static bool LoadWorld(const char* szSceneFile);
    static const std::string& GetLastError();
    static bool IsSceneLoaded();
    static const std::string& GetSceneFile();

private:
    static void Notify(int iStatus, float fProgress, const char* szText);
};
