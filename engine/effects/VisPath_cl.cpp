/*
 * Stores path nodes in the order they are added and hands them out by index.
 */
#include "engine/effects/VisPath_cl.h"

#include <algorithm>

// Paths are made with their size, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VisPath_cl, VisSceneElement_cl)

VisPath_cl::VisPath_cl(int iNodeCapacity, bool bClosed) : m_bClosed(bClosed)
{
    // Clamped because a negative number would turn into a huge size_t. The capacity is only
    // reserved room, not a limit.
    m_nodes.reserve(static_cast<size_t>(std::max(iNodeCapacity, 0)));
}

void VisPath_cl::AddPathNode(const float position[3])
{
    m_nodes.push_back({position[0], position[1], position[2]});
}

const float* VisPath_cl::GetPathNode(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetPathNodeCount())
        return nullptr;
    // Points into the vector, so a later AddPathNode that makes it grow leaves the pointer
    // dangling.
    return m_nodes[static_cast<size_t>(iIndex)].data();
}
