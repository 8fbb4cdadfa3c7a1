// Owns the AI path network of the loaded world: reads it from its file when the world scene is
// loaded, answers the agents' and spawners' point queries, writes the file from the editor's
// nodes and draws the network for developers. The application clears it whenever the world is
// replaced.
#pragma once

#include "engine/base/VCallback.h"

#include <vector>

class PathNode;
class PathPoint;
class TrafficController;

class PathManager : public IVisCallbackHandler_cl
{
public:
    static constexpr const char* PATH_SYSTEM_FILE = "..\\Data\\Routes\\AIPathSystem\\PathSystem.pth";
    // Points farther from the camera than this are not drawn.
    static constexpr float DRAW_DISTANCE = 20000.0f;
    static constexpr int BUS_ACCESS_SEARCH_STEPS = 10;

    static PathManager& Instance();

    void Init();
    void DeInit();
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // Reads the network when World.xml asks for it and a world load is under way; marks the
    // network loaded for this world either way.
    void RunLoadingStep();
    bool IsLoaded() const { return m_bLoaded; }

    // The file: writer and reader.
    void SavePathSystem(int& iConnected, int& iSaved, int& iStopPoints, int& iValidStops);
    // False, with the network as it was, when the file is missing, of another archive version,
    // truncated or corrupt.
    bool LoadPathSystem();
    // Deletes every point of the list with its stop record and empties it; the records leave
    // the component manager's stop list, and the manager's own points leave the sectors.
    static void ClearPoints(std::vector<PathPoint*>& points);
    int ConnectStraightPairs();
    static bool CollectTrafficControllers(const PathNode& node, std::vector<TrafficController*>& lights);
    // The pair lists, filled as scene files are read.
    void AddPairNode(PathNode* pNode);
    void ForgetPairNode(PathNode* pNode);
    const std::vector<PathNode*>& GetPairOutNodes() const { return m_PairOutNodes; }
    const std::vector<PathNode*>& GetPairInNodes() const { return m_PairInNodes; }

    // Queries over one sector; kind 0 is any kind; null for an index outside the grid.
    static PathPoint* GetRandomPoint(int iAgentKind, int iSector);
    static PathPoint* FindNearestPoint(int iSector, int iAgentKind, const float position[3]);
    static PathPoint* FindNearestBusStopPoint(const float position[3], int iSector);
    static PathPoint* FindNearestBusExitPoint(const float position[3], int iSector);
    static PathPoint* FindBusAccessPoint(PathPoint* pPoint);
    static PathPoint* ChooseNextPoint(const PathPoint* pPoint, int iAgentKind);

    void DrawDebug() const;

    std::vector<PathPoint*> m_Points;
    bool m_bDebugDrawNetwork = false;
    bool m_bDebugDrawIds = false;

private:
    void DrawPoints() const;
    void DrawNodeIDs() const;
    void ClearPairLists();

    bool m_bLoaded = false;
    std::vector<PathNode*> m_PairOutNodes;
    std::vector<PathNode*> m_PairInNodes;
};
