// The mirror records of scene and zone files: a `shape` of the class "MirrorShape" makes no
// entity but a mirror (the water the player wades in, a shop window), placed, keyed and sized by
// its properties, that lives as long as its zone (or, in the scene, its world). A record that
// does not read gives one warning naming the file and line and makes nothing.
#pragma once

#include "engine/core/VisShapeDesc.h"

#include <string>

class VisSceneElement_cl;

class VisMirrorShape
{
public:
    static constexpr const char* CLASS_NAME = "MirrorShape";
    // As the prefabs' mirrors.
    static constexpr int RESOLUTION = 512;
    static constexpr float DEFAULT_SIZE = 100.0f;

    // The mirror with its components, in the scene; null, with the warning, for a record with a
    // property mirrors do not have or a value that does not read (a size that is not above 0).
    // A component is read as an entity's is, its problems warned about alone. In the form the
    // shape class registry (VisShapeClasses) keeps.
    static VisSceneElement_cl* Create(const VisShapeDesc& shape, const std::string& sFile);
};
