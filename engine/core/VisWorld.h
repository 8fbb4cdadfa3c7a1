// Loads and unloads the world. Loading always unloads the current world first (the world-unload
// event, then every entity, scene element and zone of the previous scene goes); the empty world
// (no name) stops there. A scene is read in full, its zones registered (not loaded), its global
// shapes created, and the scene-loaded event raised. The application hears the progress through
// OnLoadWorldStatus.
#pragma once

#include "engine/core/VisBoundingBox.h"

#include <string>
#include <vector>

class VisBaseEntity_cl;

class VisWorld
{
public:
    // False, with GetLastError naming the file and the reason, when the scene cannot be read;
    // nothing of it is then created.
    static bool LoadWorld(const char* szSceneFile);
    static const std::string& GetLastError();
    static bool IsSceneLoaded();
    static const std::string& GetSceneFile();
    // The union of the zone boxes and the global entities' positions; empty without a scene.
    static const VisBoundingBox& GetSceneBoundingBox();

private:
    static void UnloadScene();
    static bool LoadScene(const char* szSceneFile);
    static void ComputeSceneBoundingBox(const std::vector<VisBaseEntity_cl*>& globalEntities);
    static void Notify(int iStatus, float fProgress, const char* szText);
};
