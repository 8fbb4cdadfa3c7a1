/*
 * Places a mesh in the scene and carries its box and collision triangles into the world with the
 * instance's rotation and position. EnterStaticCollision and OnLeftScene form a pair around
 * m_iStaticCollisionId, where 0 means not entered. FromCollisionUserData leads back from the user
 * data to the instance.
 */
#include "engine/core/VisStaticMeshInstance_cl.h"

#include "engine/core/IVisStaticCollisionWorld.h"
#include "engine/core/VisCollisionTriangles.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMesh_cl.h"
#include "engine/core/VisStaticSubmeshInstance_cl.h"

#include <algorithm>

// Instances come from their mesh, never by name.
V_IMPLEMENT_ABSTRACT_TYPE(VisStaticMeshInstance_cl, VisSceneElement_cl)

VisStaticMeshInstance_cl::VisStaticMeshInstance_cl(VisStaticMesh_cl* pMesh) : m_spMesh(pMesh) {}

VisStaticMeshInstance_cl::~VisStaticMeshInstance_cl() = default;

int VisStaticMeshInstance_cl::GetSubmeshInstanceCount() const
{
    return m_spMesh ? m_spMesh->GetSubmeshCount() : 0;
}

// Instances are made in index order, so asking for 3 first makes 0 to 3. The vector holds
// unique_ptrs, so pointers handed out earlier survive its growth.
VisStaticSubmeshInstance_cl* VisStaticMeshInstance_cl::GetSubmeshInstance(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetSubmeshInstanceCount())
        return nullptr;
    // A mesh may gain submeshes after it was placed; the new ones get their instances here.
    while (int(m_submeshInstances.size()) <= iIndex)
        m_submeshInstances.push_back(
            std::make_unique<VisStaticSubmeshInstance_cl>(this, int(m_submeshInstances.size())));
    return m_submeshInstances[size_t(iIndex)].get();
}

void VisStaticMeshInstance_cl::SetLightGridSampleOffset(const float offset[4])
{
    std::copy(offset, offset + 4, m_vLightGridSampleOffset);
}

void VisStaticMeshInstance_cl::ReComputeBoundingBoxes()
{
    m_WorldBox.Reset();
    const float* position = GetPosition();
    if (!m_spMesh || !m_spMesh->GetBoundingBox().IsValid()) {
        m_WorldBox.Expand(position);
        return;
    }
    const VisBoundingBox& local = m_spMesh->GetBoundingBox();
    // Each bit of corner picks max or min on one axis: corner 5 is binary 101, giving max x, min
    // y, max z. All eight are needed because after a rotation any of them may be the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const float point[3] = {(corner & 1) ? local.max[0] : local.min[0],
                                (corner & 2) ? local.max[1] : local.min[1],
                                (corner & 4) ? local.max[2] : local.min[2]};
        float world[3];
        GetRotationMatrix().Transform(point, world);
        for (int i = 0; i < 3; ++i)
            world[i] += position[i];
        m_WorldBox.Expand(world);
    }
}

// Set the transform and the collision bitmask beforehand: both are handed over here, and a second
// call returns early without updating them.
bool VisStaticMeshInstance_cl::EnterStaticCollision()
{
    if (m_iStaticCollisionId != 0)
        return true;
    const VisModel_cl* pModel = m_spMesh ? m_spMesh->GetModel() : nullptr;
    if (!pModel)
        return false;
    const VisCollisionTriangles triangles(*pModel, GetRotationMatrix(), GetPosition());
    if (triangles.IsEmpty())
        return false;
    // Remembered so that OnLeftScene can tell whether the installed world is still the one that
    // issued the id.
    m_pCollisionWorld = IVisStaticCollisionWorld::GetInstalled();
    if (!m_pCollisionWorld)
        return true;
    m_iStaticCollisionId = m_pCollisionWorld->AddStaticMesh(triangles.GetVertices(), triangles.GetIndices(),
                                                            m_iCollisionBitmask, this);
    return m_iStaticCollisionId != 0;
}

void VisStaticMeshInstance_cl::OnLeftScene()
{
    // A world uninstalled since then has taken its bodies with it.
    if (m_iStaticCollisionId != 0 && m_pCollisionWorld == IVisStaticCollisionWorld::GetInstalled())
        m_pCollisionWorld->RemoveStaticMesh(m_iStaticCollisionId);
    // Cleared in either case, so the instance can enter again and FromCollisionUserData stops
    // finding it.
    m_iStaticCollisionId = 0;
}

VisStaticMeshInstance_cl* VisStaticMeshInstance_cl::FromCollisionUserData(const void* pUserData)
{
    VisStaticMeshInstance_cl* pFound = nullptr;
    if (!pUserData)
        return nullptr;
    VisSceneElementManager::Instance().ForEachElementOfType<VisStaticMeshInstance_cl>(
        [&](VisStaticMeshInstance_cl* pInstance) {
            // The user data is only compared with listed instances and never dereferenced, so a
            // pointer to something else simply matches nothing.
            if (pInstance == pUserData && pInstance->m_iStaticCollisionId != 0)
                pFound = pInstance;
        });
    return pFound;
}
