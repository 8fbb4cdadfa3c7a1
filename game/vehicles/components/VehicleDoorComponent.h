// A passenger door: the "open" animation of its node's model played forwards to open and backwards
// to close, a collision box on the vehicle's body that stops being in the way once the door is half
// open, its lamps and sounds, the driver's keys and buttons, a push by hand from outside, and the
// air a road vehicle's doors need: without enough they move at half speed and halt after a little.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisEntityHandle.h"
#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleDoorData.h"

class VisAnimConfig_cl;
class VisVertexAnimControl_cl;
class vPhysXActor;

class VehicleDoorComponent : public VehicleComponent
{
public:
    static constexpr int STATE_CLOSED = 1;
    static constexpr int STATE_OPEN = 2;
    static constexpr int STATE_CLOSING = 3;
    static constexpr int STATE_OPENING = 4;
    static constexpr const char* OPEN_SEQUENCE = "open";
    // A player on foot works a door only from nearer than this (horizontally).
    static constexpr float HAND_REACH = 100.0f;
    // Without air a door halts after this share of its travel.
    static constexpr float TRAVEL_WITHOUT_AIR = 0.02f;
    // The visibility bit the door clears on its vehicle every frame.
    static constexpr uint32_t VEHICLE_VISIBILITY_BIT = 4;

    VehicleDoorComponent(VehicleBase* pOwner, const VehicleDoorData* pData);
    ~VehicleDoorComponent() override;

    void Init() override;
    void Update() override;
    void Reset() override {}
    void Open();
    void Close();

    int GetGroup() const { return m_pData ? m_pData->group : VehicleDoorData::GROUP_NONE; }
    // False for a door whose node is missing or whose model has no "open": it never moves.
    bool IsMovable() const { return m_pControl != nullptr; }
    // 0 closed to 1 open: the animation's time over its length.
    float GetPosition() const;
    VisVertexAnimControl_cl* GetControl() const { return m_pControl; }
    // The door's box among the vehicle actor's shapes, -1 without one.
    int GetCollisionShape() const { return m_iShape; }
    // The door's node, where the opening is; null without one.
    const VisBaseEntity_cl* GetNode() const { return m_node.Get(); }

    const VehicleDoorData* m_pData; // not owned
    int m_iState = STATE_CLOSED;

private:
    bool HasAir() const;
    void AddCollisionBox(const VisBaseEntity_cl& node);
    vPhysXActor* GetActor() const;
    void SetBoxOutOfTheWay(bool bOutOfTheWay) const;
    void HandleInput();
    bool IsOutOfReach() const;
    void Command(bool bOpen);
    void SetState(int iState);
    void Push();
    void SetLamps(bool bOpen) const;
    void PlaySound(const std::string& szFile);

    VisEntityHandle m_node;
    VSmartPtr<VisAnimConfig_cl> m_spConfig;
    VisVertexAnimControl_cl* m_pControl = nullptr; // the configuration's
    int m_iShape = -1;
    float m_fStartPosition = 0.0f;
};
