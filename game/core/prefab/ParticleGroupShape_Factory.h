// Places an instance of a particle effect file ("EffectFile") at the shape's transform, scaled by
// the mean of the shape's scaling, and sets its ambient colour and its paused and halted states.
#pragma once

#include "game/core/prefab/Object3D_Factory.h"

class ParticleGroupShape_Factory : public Object3D_Factory
{
    V_DECLARE_TYPE(ParticleGroupShape_Factory)

public:
    VTypedObject* CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape) override;
    bool SetProperty(VisTypedEngineObject_cl* pObject, const char* szName, TiXmlElement* pProperty) override;

protected:
    ~ParticleGroupShape_Factory() override = default;
};
