// An entry of a vehicle's list of mirrors the driver can adjust: the mirror component that
// registered it, which carries the selected flag.
#pragma once

class VehicleMirrorComponent;

struct AdjustableMirror
{
    VehicleMirrorComponent* m_pMirror = nullptr; // not owned: a component of the vehicle
};
