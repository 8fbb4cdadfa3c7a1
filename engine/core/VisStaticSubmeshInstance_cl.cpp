/*
 * Looks the surface up through the instance's mesh at each call, and gives null when the instance,
 * its mesh or the index is missing.
 */
#include "engine/core/VisStaticSubmeshInstance_cl.h"

#include "engine/core/VisStaticMeshInstance_cl.h"
#include "engine/core/VisStaticMesh_cl.h"

VisStaticSubmeshInstance_cl::VisStaticSubmeshInstance_cl(VisStaticMeshInstance_cl* pInstance, int iIndex)
    : m_pInstance(pInstance), m_iIndex(iIndex)
{
}

VisSurface_cl* VisStaticSubmeshInstance_cl::GetSurface() const
{
    const VisStaticMesh_cl* pMesh = m_pInstance ? m_pInstance->GetMesh() : nullptr;
    return pMesh ? pMesh->GetSubmeshSurface(m_iIndex) : nullptr;
}
