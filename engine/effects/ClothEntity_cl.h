// An entity whose model is simulated as cloth. It makes its cloth mesh from its model when it
// starts; the simulation settings (ticks per step, gravity, warm-up ticks, simulate only when
// seen) are what prefabs and scenes set.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisBaseEntity_cl.h"

class VisClothMesh_cl;

class ClothEntity_cl : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(ClothEntity_cl)

public:
    ClothEntity_cl();
    ~ClothEntity_cl() override;

    void InitFunction() override;

    // Null for an entity without a model.
    VisClothMesh_cl* GetClothMesh() const { return m_spClothMesh.GetPtr(); }

    void SetSimulationTicks(int iTicks) { m_iSimulationTicks = iTicks; }
    int GetSimulationTicks() const { return m_iSimulationTicks; }
    void SetGravity(float fGravity) { m_fGravity = fGravity; }
    float GetGravity() const { return m_fGravity; }
    // Ticks simulated before the cloth is first shown, so it starts hanging and not flat.
    void SetInitialPhysicsTickCount(int iTicks) { m_iInitialPhysicsTicks = iTicks; }
    int GetInitialPhysicsTickCount() const { return m_iInitialPhysicsTicks; }
    void SetRemainingPhysicsTickCount(int iTicks) { m_iRemainingPhysicsTicks = iTicks; }
    int GetRemainingPhysicsTickCount() const { return m_iRemainingPhysicsTicks; }
    void SetSimulateWhenVisible(bool bOnlyVisible) { m_bSimulateWhenVisible = bOnlyVisible; }
    bool GetSimulateWhenVisible() const { return m_bSimulateWhenVisible; }

private:
    VSmartPtr<VisClothMesh_cl> m_spClothMesh;
    int m_iSimulationTicks = 1;
    float m_fGravity = -981.0f; // centimetres per second squared
    int m_iInitialPhysicsTicks = 0;
    int m_iRemainingPhysicsTicks = 0;
    bool m_bSimulateWhenVisible = false;
};
