// One moving or switching part of a vehicle (a door, a mirror, a display ...), made from its
// type's component record when the vehicle is set up and owned by the vehicle. Until the kinds
// are built, each stand-in holds only the state the vehicle base reads.
#pragma once

#include <cstdint>

class VehicleBase;

class VehicleComponent
{
public:
    VehicleComponent(uint32_t iTag, VehicleBase* pOwner) : tag(iTag), m_pOwner(pOwner) {}
    virtual ~VehicleComponent() = default;
    VehicleComponent(const VehicleComponent&) = delete;
    VehicleComponent& operator=(const VehicleComponent&) = delete;

    // Once, after every component of the vehicle exists.
    virtual void Init() {}
    virtual void Update() {}
    // Back to the off state.
    virtual void Reset() = 0;

    uint32_t tag;
    VehicleBase* m_pOwner; // not owned
};
