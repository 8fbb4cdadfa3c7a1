// One shape of a prefab as the loader created it: where it hangs in the file's shape tree, the
// id that links name, the object its factory made and that factory, and its world transform.
// PrefabLoader keeps them in document order; its callers walk them to find what was created.
#pragma once

#include "engine/core/VisMatrix3x3.h"

#include <cstdint>

class IVShapeFactory;
class VTypedObject;

struct VShapeDesc_t
{
    int m_iParentIndex = -1;              // the enclosing shape's entry; -1 for none
    uint64_t m_iUniqueID = 0;             // "UniqueID"; 0 when the file gives none
    VTypedObject* m_pObject = nullptr;    // not owned: the scene holds it; null when none made
    IVShapeFactory* m_pFactory = nullptr; // held by the loader's factory cache
    float m_vWorldPos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    VisMatrix3x3 m_mWorldRot; // rotation with the shape's "Scaling" in its columns
};
