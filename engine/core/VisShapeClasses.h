// The classes of scene and zone shapes that make a scene element rather than an entity, by the
// name in the shape's `class`. An engine part above the core adds its own (the effects add
// "MirrorShape"), so that the scene and zone readers make its elements without naming the part.
#pragma once

#include "engine/core/VisShapeDesc.h"

#include <string>

class VisSceneElement_cl;

class VisShapeClasses
{
public:
    // The element, listed in the scene; null after one warning naming the file and the shape's
    // line when the record does not read. sFile names the file in messages.
    using CreateFunction = VisSceneElement_cl* (*)(const VisShapeDesc& shape, const std::string& sFile);

    // A name added again takes the newer function; null is ignored.
    static void Add(const char* szClassName, CreateFunction pfnCreate);
    static void Remove(const char* szClassName);
    // Matched exactly, as "StaticMeshShape" is; null for a name nobody added.
    static CreateFunction Find(const std::string& sClassName);

    // Adds a class for as long as it lives: a part puts one at namespace scope in a file that
    // every program using its elements links, as V_IMPLEMENT_TYPE does for types.
    class Registration
    {
    public:
        Registration(const char* szClassName, CreateFunction pfnCreate);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        const char* m_szClassName;
    };
};
