/*
 * Passes static meshes on to the physics module and keeps no record of them, so the id that
 * AddStaticMesh returns is the module's own and goes back to it for removal.
 */
#include "game/core/StaticCollisionWorld.h"

#include "engine/physics/vPhysXModule.h"

StaticCollisionWorld& StaticCollisionWorld::Instance()
{
    static StaticCollisionWorld world;
    return world;
}

int StaticCollisionWorld::AddStaticMesh(const std::vector<float>& vertices, const std::vector<int>& indices,
                                        uint32_t iCollisionBitmask, void* pUserData)
{
    return vPhysXModule::Instance().AddStaticMesh(vertices, indices, iCollisionBitmask, pUserData);
}

bool StaticCollisionWorld::RemoveStaticMesh(int iId)
{
    return vPhysXModule::Instance().RemoveStaticMesh(iId);
}
