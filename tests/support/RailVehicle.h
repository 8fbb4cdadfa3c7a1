// A live vehicle for the rail switches and cursors: an entity with the vehicle base mixed in, of a
// category its own definition data gives, on a route the caller sets.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"
#include "game/vehicles/VehicleBase.h"
#include "game/vehicles/data/StreetCarData.h"

class RailVehicle : public VisBaseEntity_cl, public VehicleBase
{
public:
    using VehicleBase::FindComponent;

    explicit RailVehicle(const char* szCategory) : VehicleBase(TAG_STREETCAR)
    {
        m_data.category = szCategory;
        m_pData = &m_data;
        m_pOwner = this;
    }
    void IgnorePlayerCollision() override {}
    void Reset() override {}
    void SwitchOffComponents() override {}
    void ShowSoundDebug() override {}

private:
    StreetCarData m_data{""};
};
