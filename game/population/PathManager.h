// Owns the AI path network of the loaded world. The application clears it whenever the world
// is replaced.
#pragma once

#include "engine/base/VCallback.h"

#include <vector>

class PathPoint;

class PathManager : public IVisCallbackHandler_cl
{
public:
    static PathManager& Instance();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // Deletes every point of the list and empties it.
    static void ClearPoints(std::vector<PathPoint*>& points);

    std::vector<PathPoint*> m_Points;
    bool m_bDebugDrawNetwork = false;
    bool m_bDebugDrawIds = false;
};
