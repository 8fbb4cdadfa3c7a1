/*
 * Keeps one process-wide pointer to the collision world; installing another replaces it and
 * deletes nothing.
 */
#include "engine/core/IVisStaticCollisionWorld.h"

namespace {

IVisStaticCollisionWorld* g_pInstalled = nullptr;

} // namespace

void IVisStaticCollisionWorld::Install(IVisStaticCollisionWorld* pWorld)
{
    g_pInstalled = pWorld;
}

IVisStaticCollisionWorld* IVisStaticCollisionWorld::GetInstalled()
{
    return g_pInstalled;
}
