// What the rooms below the composition root ask of the subsystems above them: the camera and
// the input manager of game/core, the game-state manager and the vehicle kinds. Declared here,
// defined in game/core/app/AppServices.cpp where the game is put together, so that game/core
// includes no other subsystem and no subsystem includes the composition root's own files.
#pragma once

#include <glm/mat4x4.hpp>

class VisBaseEntity_cl;
class VehicleBaseData;

class AppServices
{
public:
    // A menu of the interface manager is open: the game's own input rests.
    static bool IsMenuOpen();
    // The player's character, or null before the game has spawned one.
    static VisBaseEntity_cl* PlayerCharacter();
    // The world transform of the player's character's head bone; false without a character or
    // without that bone.
    static bool PlayerHeadBone(glm::mat4& out);
    static bool IsConversationRunning();
    // The scene manager loads every zone near the camera at once.
    static void LoadNearbyZones(bool bShowProgress);
    // The data of the vehicle whose prefab is being loaded (EntityLoader::m_pCurrentVehicleData).
    static VehicleBaseData* CurrentVehicleData();
};
