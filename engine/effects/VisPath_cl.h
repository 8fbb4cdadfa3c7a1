// An engine path: a line of nodes through the world, open or closed into a loop, that cameras
// and movers follow. Made empty with room for a number of nodes; nodes are added in order.
#pragma once

#include "engine/core/VisSceneElement_cl.h"

#include <array>
#include <vector>

class VisPath_cl : public VisSceneElement_cl
{
    V_DECLARE_TYPE(VisPath_cl)

public:
    VisPath_cl(int iNodeCapacity, bool bClosed);

    bool IsClosed() const { return m_bClosed; }
    void AddPathNode(const float position[3]);
    int GetPathNodeCount() const { return static_cast<int>(m_nodes.size()); }
    // Null outside the nodes.
    const float* GetPathNode(int iIndex) const;
    int GetNodeCapacity() const { return static_cast<int>(m_nodes.capacity()); }

protected:
    ~VisPath_cl() override = default;

private:
    bool m_bClosed;
    std::vector<std::array<float, 3>> m_nodes;
};
