/*
 * Builds the cloth mesh from the entity's model file in InitFunction, so the model must be set
 * before that runs.
 */
#include "engine/effects/ClothEntity_cl.h"

#include "engine/effects/VisClothMesh_cl.h"

V_IMPLEMENT_TYPE(ClothEntity_cl, VisBaseEntity_cl)

ClothEntity_cl::ClothEntity_cl() = default;

ClothEntity_cl::~ClothEntity_cl() = default;

void ClothEntity_cl::InitFunction()
{
    if (HasModel())
        m_spClothMesh = new VisClothMesh_cl(GetModelFile());
}
