// A node of the path network as level designers place it: editor properties, up to three
// successors linked through trigger components, and the pair ids that link a straight successor
// without a trigger. The game never walks these; "savepaths" turns them into the network file.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityHandle.h"

#include <cstdint>
#include <string>

class VisTriggerBaseComponent_cl;
class VisTriggerSourceComponent_cl;

class PathNode : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(PathNode)
    V_DECLARE_VARTABLE

public:
    // The trigger components every node carries, in the order of its scene record.
    enum TriggerSlot
    {
        LEFT_SOURCE,
        RIGHT_SOURCE,
        STRAIGHT_SOURCE,
        LEFT_TARGET,
        RIGHT_TARGET,
        STRAIGHT_TARGET,
        CONTROL_PATH_TARGET,
        TRIGGER_COUNT
    };
    static constexpr uint8_t RECORD_VERSION = 4;
    // Sent by whoever opens and closes the node: any of the three low bits of the first
    // parameter opens it.
    static constexpr int MESSAGE_SET_PASS = 1;

    PathNode();
    ~PathNode() override;

    void InitFunction() override;
    void DeInitFunction() override;
    void ThinkFunction() override;
    void MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB) override;
    void Serialize(VArchive& ar) override;

    VisTriggerBaseComponent_cl* GetTrigger(TriggerSlot eSlot) const;
    VisTriggerSourceComponent_cl* GetSource(TriggerSlot eSlot) const;
    // The owner of the first target the source is linked to, when that is a node.
    PathNode* FindLinkedSuccessor(TriggerSlot eSource) const;
    void SetNodeID(int iID);
    int GetNodeID() const { return m_iNodeID; }
    const std::string& GetNodeIDText() const { return m_szNodeID; }

    PathNode* GetLeft() const;
    PathNode* GetRight() const;
    PathNode* GetStraight() const;
    void SetStraight(PathNode* pNode) { m_straight = pNode; }
    PathNode* GetPairBackLink() const;
    void SetPairBackLink(PathNode* pNode) { m_pairBackLink = pNode; }
    bool IsThinkDone() const { return m_bThinkDone; }

    static constexpr float DEFAULT_SPEED_LIMIT = 50.0f;   // km/h
    static constexpr float DEFAULT_STOP_DURATION = 10.0f; // s

    // Editor properties, with the defaults the editor shows; flags are 32-bit integers.
    float m_fMaxAllowedVelocity = DEFAULT_SPEED_LIMIT;
    int m_bIsSpawnPoint = 1;
    int m_bCanBeUsedByCars = 1;
    int m_bCanBeUsedByPedestrians = 0;
    int m_bCanBeUsedByPassengers = 0;
    int m_bCanBeUsedByTrams = 0;
    int m_bCanBeUsedByTrolleyBus = 0;
    int m_bCanBeUsedByCableCars = 0;
    int m_bIsBusAccessPoint = 0;
    int m_bIsBusExitPoint = 0;
    int m_bIsStopPoint = 0;
    int m_bBussesOnly = 0;
    int m_bNoTrucks = 0;
    float m_fStopDuration = DEFAULT_STOP_DURATION;
    int m_bCriticalPoint = 0;
    int m_bIsBusStopPoint = 0;
    int m_iCableCarLine = 0;
    int m_iStraightConnectionOut = 0;
    int m_iStraightConnectionIn = 0;

    bool m_bPassGeneral = true;
    bool m_bPassLeft = true;
    bool m_bPassRight = true;
    bool m_bPassStraight = true;

private:
    // What a node read from a scene always gets: a place in the pair lists, the spawn flag.
    void ApplyReadRules();

    int m_iNodeID = -1;
    std::string m_szNodeID = "-1";
    VisEntityHandle m_left;
    VisEntityHandle m_right;
    VisEntityHandle m_straight;
    VisEntityHandle m_pairBackLink;
    bool m_bThinkDone = false;
    VSmartPtr<VisTriggerBaseComponent_cl> m_triggers[TRIGGER_COUNT];
};
