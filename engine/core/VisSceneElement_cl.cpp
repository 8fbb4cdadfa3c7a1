/*
 * Dispose goes through the manager, whose removal may delete the element.
 */
#include "engine/core/VisSceneElement_cl.h"

#include "engine/core/VisSceneElementManager.h"

V_IMPLEMENT_ABSTRACT_TYPE(VisSceneElement_cl, VisObject3D_cl)

void VisSceneElement_cl::Dispose()
{
    VisSceneElementManager::Instance().Remove(this);
}
