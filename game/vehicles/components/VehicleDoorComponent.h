// A passenger door: its group (front or back) from the type's record and whether it is open.
#pragma once

#include "game/vehicles/components/VehicleComponent.h"
#include "game/vehicles/data/VehicleDoorData.h"

class VehicleDoorComponent : public VehicleComponent
{
public:
    static constexpr int STATE_CLOSED = 1;
    static constexpr int STATE_OPEN = 2;
    static constexpr int STATE_CLOSING = 3;
    static constexpr int STATE_OPENING = 4;

    VehicleDoorComponent(VehicleBase* pOwner, const VehicleDoorData* pData)
        : VehicleComponent(VehicleComponentData::TAG_DOOR, pOwner), m_pData(pData)
    {
    }
    void Reset() override {}
    // The commands start the motion; until doors move, that is all they do.
    void Open() { m_iState = STATE_OPENING; }
    void Close() { m_iState = STATE_CLOSING; }
    int GetGroup() const { return m_pData ? m_pData->group : VehicleDoorData::GROUP_NONE; }

    const VehicleDoorData* m_pData; // not owned
    int m_iState = STATE_CLOSED;
};
