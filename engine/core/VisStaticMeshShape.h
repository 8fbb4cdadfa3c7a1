// The static mesh records of scene and zone files: a `shape` of the class "StaticMeshShape" makes
// no entity but a static mesh instance, drawn and entered into the static collision world, that
// lives as long as its zone (or, in the scene, its world). A record that does not read gives one
// warning naming the file and line and makes nothing.
#pragma once

#include "engine/core/VisShapeDesc.h"

#include <string>

class VisStaticMeshInstance_cl;

class VisStaticMeshShape
{
public:
    static constexpr const char* CLASS_NAME = "StaticMeshShape";

    static bool Describes(const VisShapeDesc& shape);
    // The instance, in the scene and in the collision world; null, with the warning, for a record
    // without a MeshFileName, with a value that does not read, a property or component that static
    // meshes do not have, a mesh file that is missing or holds no model, or nothing to collide with.
    static VisStaticMeshInstance_cl* Create(const VisShapeDesc& shape, const std::string& sFile);
};
