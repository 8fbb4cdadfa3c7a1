/*
 * Loads a particle effect file and places an instance of it in the scene. Scaling and the
 * visibility mask are applied at creation, while colour and the paused and halted states follow
 * through SetProperty, after the base factory has had its turn.
 */
#include "game/core/prefab/ParticleGroupShape_Factory.h"

#include "engine/core/VisMath_cl.h"
#include "engine/effects/VisParticleEffectFile_cl.h"
#include "engine/effects/VisParticleEffect_cl.h"
#include "engine/effects/VisParticleGroupManager_cl.h"
#include "game/core/prefab/ShapePropertyTable.h"
#include "game/core/prefab/VShapeDesc_t.h"

V_IMPLEMENT_TYPE(ParticleGroupShape_Factory, Object3D_Factory)

namespace {

// An effect scales uniformly: the mean of the shape's three factors.
constexpr float kThird = 0.33333334f;

constexpr ShapePropertyHandler kProperties[] = {
    {"AmbientColor", &SetFromValue<&VisParticleEffect_cl::SetAmbientColor>},
    {"Paused", &SetFromValue<&VisParticleEffect_cl::SetPause>},
    {"Halted", &SetFromValue<&VisParticleEffect_cl::SetHalted>},
};

} // namespace

VTypedObject* ParticleGroupShape_Factory::CreateShape(VShapeDesc_t& shape, TiXmlElement* pShape)
{
    VisParticleEffectFile_cl* pFile = VisParticleGroupManager_cl::GlobalManager().LoadFromFile(
        FindShapeProperty(pShape, "EffectFile"), false);
    // Without a loaded file there is nothing to make an instance of, so the shape yields no
    // object.
    if (!pFile)
        return nullptr;
    float euler[3];
    // The instance is created from angles, whereas the descriptor holds a matrix, hence the
    // conversion.
    VisMath_cl::MatrixToEuler(shape.m_mWorldRot, euler);
    VisParticleEffect_cl* pEffect = pFile->CreateParticleEffectInstance(shape.m_vWorldPos, euler);
    pEffect->SetVisibleBitmask(ReadShapeVisibleBitmask(pShape));
    // Read here because three factors must become one: (1, 2, 3) sums to 6 and gives a scale of
    // about 2. A shape without "Scaling" gets ones, and so a scale of about 1.
    const ShapeVector scaling = ShapePropertyOr(pShape, "Scaling", ShapeVector{{1.0f, 1.0f, 1.0f}});
    pEffect->SetScaling((scaling.v[0] + scaling.v[1] + scaling.v[2]) * kThird);
    return pEffect;
}

bool ParticleGroupShape_Factory::SetProperty(VisTypedEngineObject_cl* pObject, const char* szName,
                                             TiXmlElement* pProperty)
{
    // "Scaling" is in neither table consulted here, so this step does not change the scale set at
    // creation.
    return Object3D_Factory::SetProperty(pObject, szName, pProperty) ||
           ApplyShapeProperty(kProperties, pObject, szName, pProperty);
}
