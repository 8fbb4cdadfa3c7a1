/*
 * Gives an editor node its trigger components, finds its successors through them and reads or
 * writes its scene record. InitFunction makes the triggers, which Serialize then only refers to,
 * and the first think follows their links and stores the successors as handles. Until that think
 * the successor getters return null, so it has to come before the network is saved. InitFunction
 * and loading both end in the same rules, which enter the node in the path manager's pair lists;
 * DeInitFunction takes it out again and drops the triggers and successors.
 */
#include "game/population/PathNode.h"

#include "engine/base/VArchive.h"
#include "engine/base/VTypeManager.h"
#include "engine/effects/VisTriggerSourceComponent_cl.h"
#include "engine/effects/VisTriggerTargetComponent_cl.h"
#include "game/population/PathManager.h"

#include <string>

// The defaults in the property table repeat the member initialisers in the header, such as 50 km/h
// and 10 s, so a change to one belongs in the other too.
V_IMPLEMENT_TYPE(PathNode, VisBaseEntity_cl)

V_BEGIN_VARTABLE(PathNode)
V_VARIABLE(m_fMaxAllowedVelocity, "50", "Maximum speed allowed on this node (km/h)")
V_VARIABLE_BOOL32(m_bIsSpawnPoint, "TRUE", "Marks this node as a spawn-point for new AIs")
V_VARIABLE_BOOL32(m_bCanBeUsedByCars, "TRUE", "Indicates whether this node can be used by ordinary vehicles")
V_VARIABLE_BOOL32(m_bCanBeUsedByPedestrians, "FALSE",
                  "Indicates whether this node can be used by pedestrians")
V_VARIABLE_BOOL32(m_bCanBeUsedByPassengers, "FALSE", "Indicates whether this node can by used by passengers")
V_VARIABLE_BOOL32(m_bCanBeUsedByTrams, "FALSE", "Indicates whether this node can be used by trams")
V_VARIABLE_BOOL32(m_bCanBeUsedByTrolleyBus, "FALSE",
                  "Indicates whether this node can be used by trolley-buses")
V_VARIABLE_BOOL32(m_bCanBeUsedByCableCars, "FALSE", "Indicates whether this node can be used by cable cars")
V_VARIABLE_BOOL32(m_bIsBusAccessPoint, "FALSE", "Place this node at the front door of a bus")
V_VARIABLE_BOOL32(m_bIsBusExitPoint, "FALSE", "Place this node at the rear door of a bus")
V_VARIABLE_BOOL32(m_bIsStopPoint, "FALSE", "Mark this node as a stop-point")
V_VARIABLE_BOOL32(m_bBussesOnly, "FALSE", "Indicates whether this node can be used by busses only")
V_VARIABLE_BOOL32(m_bNoTrucks, "FALSE", "No trucks.")
V_VARIABLE(m_fStopDuration, "10", "How long the vehicle will stop at this point in 's'")
V_VARIABLE_BOOL32(m_bCriticalPoint, "FALSE", "Mark as critcal point.")
V_VARIABLE_BOOL32(m_bIsBusStopPoint, "FALSE", "Mark this node as a bus stop-point")
V_VARIABLE_ENUM(m_iCableCarLine,
                "CABLECAR_CALIFORNIA_1,CABLECAR_CALIFORNIA_2,CABLECAR_POWELL_HIDE_1,CABLECAR_POWELL_HIDE_2,"
                "CABLECAR_POWELL_MASON_1,CABLECAR_POWELL_MASON_2",
                "CABLECAR_CALIFORNIA_1", "Specified the line number for cable cars..")
V_VARIABLE(m_iStraightConnectionOut, "", "Connection Pair ID (out).")
V_VARIABLE(m_iStraightConnectionIn, "", "Connection Pair ID (in).")
V_END_VARTABLE(PathNode)

namespace {

// bSource decides which component class InitFunction creates, and GetSource relies on it for its
// cast.
struct TriggerDesc
{
    const char* szID;
    bool bSource;
};

// The rows are indexed by TriggerSlot and must keep the order of that enum. Serialize stores the
// references in the same order, so moving a row also changes what a scene record means.
constexpr TriggerDesc kTriggers[PathNode::TRIGGER_COUNT] = {
    {"Left [Source]", true},        {"Right [Source]", true},  {"Straight [Source]", true},
    {"Left [Target]", false},       {"Right [Target]", false}, {"Straight [Target]", false},
    {"ControlPath [Target]", false}};

// The record's later fields, each with the version that introduced it.
constexpr uint8_t kVersionBusOnly = 1;
// A version number, once used in a scene record, keeps its meaning: a new field takes the next
// number and raises RECORD_VERSION.
constexpr uint8_t kVersionCritical = 2;
constexpr uint8_t kVersionPairs = 3;
constexpr uint8_t kVersionStopAndLine = 4;
constexpr intptr_t kPassBits = 0x7;

// A handle may yield null or an entity of another type; both become null here, so the getters need
// no checks of their own.
PathNode* AsNode(VisBaseEntity_cl* pEntity)
{
    return pEntity && pEntity->IsOfType(&PathNode::s_Type) ? static_cast<PathNode*>(pEntity) : nullptr;
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the trigger
// class that the smart pointers hold.
PathNode::PathNode() = default;
PathNode::~PathNode() = default;

void PathNode::InitFunction()
{
    VisBaseEntity_cl::InitFunction();
    for (int i = 0; i < TRIGGER_COUNT; ++i) {
        // The cast on one branch gives both the common base type, without which the conditional
        // would not compile.
        VisTriggerBaseComponent_cl* pTrigger = kTriggers[i].bSource
                                                   ? static_cast<VisTriggerBaseComponent_cl*>(
                                                         new VisTriggerSourceComponent_cl(kTriggers[i].szID))
                                                   : new VisTriggerTargetComponent_cl(kTriggers[i].szID);
        m_triggers[i] = pTrigger;
        AddComponent(pTrigger);
    }
    SetThinkFunctionStatus(true);
    // A node that is not read from a scene record gets the rules here. For one that is, they run
    // again after reading, when its pair IDs are known.
    ApplyReadRules();
}

void PathNode::DeInitFunction()
{
    VisBaseEntity_cl::DeInitFunction();
    for (VSmartPtr<VisTriggerBaseComponent_cl>& spTrigger : m_triggers) {
        // The component is removed from the entity before the smart pointer gives up its
        // reference.
        if (spTrigger)
            RemoveComponent(spTrigger.GetPtr());
        spTrigger = nullptr;
    }
    m_left.Reset();
    m_right.Reset();
    m_straight.Reset();
    // The pair lists keep plain pointers to nodes, so a node that stayed in them would dangle once
    // deleted.
    PathManager::Instance().ForgetPairNode(this);
}

// Does its work a single time. InitFunction has only just made the triggers, so their links are
// followed here instead. This also assigns the straight successor, and would overwrite one that a
// pair had set earlier.
void PathNode::ThinkFunction()
{
    if (m_bThinkDone)
        return;
    m_left = FindLinkedSuccessor(LEFT_SOURCE);
    m_right = FindLinkedSuccessor(RIGHT_SOURCE);
    m_straight = FindLinkedSuccessor(STRAIGHT_SOURCE);
    SetVisibleBitmask(0);
    m_bThinkDone = true;
}

void PathNode::MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB)
{
    if (iID != MESSAGE_SET_PASS) {
        VisBaseEntity_cl::MessageFunction(iID, iParamA, iParamB);
        return;
    }
    // A parameter of 4 has one of the three low bits set and opens the node; 8 has none and closes
    // it. The four flags change together, so this message cannot close a single direction.
    const bool bOpen = (iParamA & kPassBits) != 0;
    m_bPassGeneral = m_bPassLeft = m_bPassRight = m_bPassStraight = bOpen;
}

// One sequence of calls serves both directions, so its order is the record format. When loading,
// the version read replaces the local one and decides which later fields follow.
void PathNode::Serialize(VArchive& ar)
{
    VisBaseEntity_cl::Serialize(ar);
    uint8_t version = RECORD_VERSION;
    ar.Exchange(version);
    // All seven references must be consumed when reading, even though their results are dropped,
    // or the fields after them would be read from the wrong place.
    for (VSmartPtr<VisTriggerBaseComponent_cl>& spTrigger : m_triggers) {
        // The components are the ones InitFunction made; the references only name them.
        if (ar.IsSaving())
            ar.WriteObjectReference(spTrigger.GetPtr());
        else
            ar.ReadObjectReference();
    }
    ar.Exchange(m_bPassLeft).Exchange(m_bPassRight).Exchange(m_bPassStraight).Exchange(m_bPassGeneral);
    ar.Exchange(m_iNodeID).Exchange(m_fMaxAllowedVelocity);
    ar.Exchange(m_bCanBeUsedByCars).Exchange(m_bCanBeUsedByPedestrians).Exchange(m_bCanBeUsedByPassengers);
    ar.Exchange(m_bCanBeUsedByTrams).Exchange(m_bCanBeUsedByTrolleyBus).Exchange(m_bCanBeUsedByCableCars);
    ar.Exchange(m_bIsSpawnPoint).Exchange(m_bIsBusAccessPoint).Exchange(m_bIsBusExitPoint);
    ar.Exchange(m_bIsStopPoint).Exchange(m_fStopDuration);
    // Fields newer than the record keep the values they had: a version 2 record supplies the bus,
    // truck and critical flags but leaves the pair IDs, the bus stop flag and the cable car line
    // alone.
    if (version >= kVersionBusOnly)
        ar.Exchange(m_bBussesOnly).Exchange(m_bNoTrucks);
    if (version >= kVersionCritical)
        ar.Exchange(m_bCriticalPoint);
    if (version >= kVersionPairs) {
        // The IDs are stored as unsigned 32-bit values. A negative one survives the round trip: -1
        // is written as 4294967295 and comes back as -1.
        auto pairOut = static_cast<uint32_t>(m_iStraightConnectionOut);
        auto pairIn = static_cast<uint32_t>(m_iStraightConnectionIn);
        ar.Exchange(pairOut).Exchange(pairIn);
        m_iStraightConnectionOut = static_cast<int>(pairOut);
        m_iStraightConnectionIn = static_cast<int>(pairIn);
    }
    if (version >= kVersionStopAndLine)
        ar.Exchange(m_bIsBusStopPoint).Exchange(m_iCableCarLine);
    if (ar.IsLoading()) {
        // The ID was read straight into its field, so it is set once more to bring its text form
        // into step.
        SetNodeID(m_iNodeID);
        ApplyReadRules();
    }
}

void PathNode::ApplyReadRules()
{
    PathManager::Instance().AddPairNode(this);
    // This overrides a 0 from the editor or the record. Bus stops and bus doors lose the flag
    // later, when InitFromNode converts the node.
    m_bIsSpawnPoint = 1;
}

VisTriggerBaseComponent_cl* PathNode::GetTrigger(TriggerSlot eSlot) const
{
    return m_triggers[eSlot].GetPtr();
}

// A target slot gives null, because the cast would be wrong for it. So does a source slot before
// InitFunction or after DeInitFunction, when no component is held.
VisTriggerSourceComponent_cl* PathNode::GetSource(TriggerSlot eSlot) const
{
    return kTriggers[eSlot].bSource ? static_cast<VisTriggerSourceComponent_cl*>(m_triggers[eSlot].GetPtr())
                                    : nullptr;
}

// Only the first link counts: a source linked to two nodes leads to the first one.
PathNode* PathNode::FindLinkedSuccessor(TriggerSlot eSource) const
{
    const VisTriggerBaseComponent_cl* pSource = GetSource(eSource);
    if (!pSource || pSource->GetLinkCount() == 0)
        return nullptr;
    VisTypedEngineObject_cl* pOwner = pSource->GetLink(0)->GetOwner();
    return pOwner && pOwner->IsOfType(&PathNode::s_Type) ? static_cast<PathNode*>(pOwner) : nullptr;
}

// The ID changes only through here, apart from loading, so that number and text agree.
void PathNode::SetNodeID(int iID)
{
    m_iNodeID = iID;
    m_szNodeID = std::to_string(iID);
}

PathNode* PathNode::GetLeft() const
{
    return AsNode(m_left.Get());
}

PathNode* PathNode::GetRight() const
{
    return AsNode(m_right.Get());
}

// This successor can come from the straight trigger or from a pair connection; the caller cannot
// tell which.
PathNode* PathNode::GetStraight() const
{
    return AsNode(m_straight.Get());
}

// With several nodes leading into this one, this is the first that was connected.
PathNode* PathNode::GetPairBackLink() const
{
    return AsNode(m_pairBackLink.Get());
}
