// One placement of a static mesh in the scene: its transform, light-grid sample offset, static
// shadow flag, collision mask, world bounding box, whether it was put into the visibility zones
// and, for the scenes' and zones' meshes, its triangles in the static collision world. Created by
// VisStaticMesh_cl::CreateInstance; holds its mesh.
#pragma once

#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisSceneElement_cl.h"

#include <cstdint>
#include <memory>
#include <vector>

class IVisStaticCollisionWorld;
class VisStaticMesh_cl;
class VisStaticSubmeshInstance_cl;

class VisStaticMeshInstance_cl : public VisSceneElement_cl
{
    V_DECLARE_TYPE(VisStaticMeshInstance_cl)

public:
    explicit VisStaticMeshInstance_cl(VisStaticMesh_cl* pMesh);

    VisStaticMesh_cl* GetMesh() const { return m_spMesh.GetPtr(); }

    // One per submesh of the mesh, made when first asked for; null outside 0..count-1.
    int GetSubmeshInstanceCount() const;
    VisStaticSubmeshInstance_cl* GetSubmeshInstance(int iIndex);

    // x, y, z relative to the instance's position; w is 1.
    void SetLightGridSampleOffset(const float offset[4]);
    const float* GetLightGridSampleOffset() const { return m_vLightGridSampleOffset; }
    void SetCastStaticShadows(bool bCast) { m_bCastStaticShadows = bCast; }
    bool GetCastStaticShadows() const { return m_bCastStaticShadows; }
    // Only the low 16 bits take part in collision filtering.
    void SetCollisionBitmask(uint32_t iMask) { m_iCollisionBitmask = static_cast<uint16_t>(iMask); }
    uint16_t GetCollisionBitmask() const { return m_iCollisionBitmask; }

    // The mesh's box carried into the world by the instance's transform; the instance's position
    // alone while the mesh has no box.
    void ReComputeBoundingBoxes();
    const VisBoundingBox& GetBoundingBox() const { return m_WorldBox; }
    void AssignToVisibilityZones() { m_bInVisibilityZones = true; }
    bool IsAssignedToVisibilityZones() const { return m_bInVisibilityZones; }

    // Hands the model's collision triangles (VisCollisionTriangles), placed by the instance, with
    // its collision bitmask and the instance as user data, to the installed static collision
    // world; they leave it when the instance leaves the scene. False when the mesh has no model or
    // the model no triangles, or the world refuses them; true, handing nothing, without an
    // installed world. Triangles already in stay as they are.
    bool EnterStaticCollision();
    // The collision world's id for the instance's triangles; 0 while they are not in it.
    int GetStaticCollisionId() const { return m_iStaticCollisionId; }
    // The listed instance whose triangles went into the collision world with that user data (what
    // a contact or a ray with static geometry names); null for anything else.
    static VisStaticMeshInstance_cl* FromCollisionUserData(const void* pUserData);

protected:
    ~VisStaticMeshInstance_cl() override;
    void OnLeftScene() override;

private:
    VSmartPtr<VisStaticMesh_cl> m_spMesh;
    float m_vLightGridSampleOffset[4] = {0, 0, 0, 1};
    bool m_bCastStaticShadows = false;
    uint16_t m_iCollisionBitmask = 0xFFFF;
    VisBoundingBox m_WorldBox;
    bool m_bInVisibilityZones = false;
    int m_iStaticCollisionId = 0;
    IVisStaticCollisionWorld* m_pCollisionWorld = nullptr; // the one the triangles went into
    std::vector<std::unique_ptr<VisStaticSubmeshInstance_cl>> m_submeshInstances;
};
