// One shape of a scene or zone file as read, before anything is created: its class, its
// properties and components as text, and the index of its enclosing shape. Zones keep these so
// that an asynchronous load can create its shapes a few at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VisPropertyDesc
{
    std::string m_sName;
    std::string m_sValue;
};

struct VisComponentDesc
{
    std::string m_sClassName;
    std::string m_sID;
    std::vector<VisPropertyDesc> m_properties;
    int m_iLine = 0;
};

struct VisShapeDesc
{
    std::string m_sClassName;
    int m_iParentIndex = -1; // index in the same list; -1 for a top-level shape
    int m_iLine = 0;         // in the file, for messages
    std::vector<VisPropertyDesc> m_properties;
    std::vector<VisComponentDesc> m_components;
};

// A `link` element: the component sSourceID of the shape with UniqueID iSourceShape is joined to
// the component sTargetID of the shape with UniqueID iTargetShape, both of the same file.
struct VisLinkDesc
{
    uint64_t iSourceShape = 0;
    uint64_t iTargetShape = 0;
    std::string sSourceID;
    std::string sTargetID;
    int m_iLine = 0;
};
