// The game's physics-driven entity: the engine's physics entity with a collision material name the
// editor shows and the scene stores. The base of the road vehicles, their trailers and the physics
// vegetation, whose steps end with this class's own.
#pragma once

#include "engine/physics/vPhysXEntity.h"

#include <string>

class PhysXDynamicEntity : public vPhysXEntity
{
    V_DECLARE_TYPE(PhysXDynamicEntity)
    V_DECLARE_VARTABLE

public:
    PhysXDynamicEntity();
    ~PhysXDynamicEntity() override;

    void InitFunction() override;
    void ThinkFunction() override;
    void Serialize(VArchive& ar) override;

    std::string m_szMaterial; // the collision material, for the editor and the scene only

protected:
    void RefreshCastShadows();
};
