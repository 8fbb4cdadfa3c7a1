// The physics module as the engine core's static collision world, so that the static meshes of
// the city's scene and zones stand in the way of the game's bodies and rays. Installed with the
// engine plug-ins.
#pragma once

#include "engine/core/IVisStaticCollisionWorld.h"

class StaticCollisionWorld : public IVisStaticCollisionWorld
{
public:
    static StaticCollisionWorld& Instance();

    int AddStaticMesh(const std::vector<float>& vertices, const std::vector<int>& indices,
                      uint32_t iCollisionBitmask, void* pUserData) override;
    bool RemoveStaticMesh(int iId) override;
};
