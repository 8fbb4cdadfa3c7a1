// Where the static mesh instances of scenes and zones put their collision: the physics world,
// which the core does not know. Whoever links both installs it (the game at start-up); with none
// installed, static meshes are drawn but collide with nothing.
#pragma once

#include <cstdint>
#include <vector>

class IVisStaticCollisionWorld
{
public:
    virtual ~IVisStaticCollisionWorld() = default;

    // Vertices as x, y, z triples placed in the world (world units), triangles as index triples.
    // The id to remove the mesh with; 0 when the world refused it.
    virtual int AddStaticMesh(const std::vector<float>& vertices, const std::vector<int>& indices,
                              uint32_t iCollisionBitmask, void* pUserData) = 0;
    virtual bool RemoveStaticMesh(int iId) = 0;

    // Null uninstalls; the installer keeps the world alive while it is installed.
    static void Install(IVisStaticCollisionWorld* pWorld) { s_pInstalled = pWorld; }
    static IVisStaticCollisionWorld* GetInstalled() { return s_pInstalled; }

private:
    static inline IVisStaticCollisionWorld* s_pInstalled = nullptr;
};
