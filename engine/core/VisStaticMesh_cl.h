// A static mesh file, loaded once per name and shared by its instances in the scene. Headless a
// mesh is its file name, local bounding box and submesh surfaces; it loads when the file exists
// in the data directories. A model file (glTF) gives its geometry, box and surfaces; any other
// file is a stand-in whose box stays empty until one is set.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisMatrix3x3.h"
#include "engine/core/VisSurface_cl.h"

#include <string>
#include <vector>

class VisModel_cl;
class VisObject3D_cl;
class VisStaticMeshInstance_cl;

class VisStaticMesh_cl : public VRefCounter
{
public:
    // The resource manager's find-or-load: the cached mesh of that name (ignoring case), else a
    // new one; null when the file does not exist.
    static VisStaticMesh_cl* LoadStaticMeshFile(const char* szFile);
    // Forgets the meshes no instance uses any more.
    static void PurgeUnusedMeshes();
    static int GetLoadedMeshCount();

    const std::string& GetFileName() const { return m_sFileName; }
    void SetBoundingBox(const VisBoundingBox& box) { m_BoundingBox = box; }
    const VisBoundingBox& GetBoundingBox() const { return m_BoundingBox; }
    // The geometry when the file is a model; its surfaces are the first submeshes, in order.
    // Null for a stand-in file.
    VisModel_cl* GetModel() const { return m_spModel.GetPtr(); }

    // Submeshes in drawing order, each drawn with its surface (two may share one). Answers the
    // new submesh's index; a null surface is kept as a submesh without a material.
    int AddSubmesh(VisSurface_cl* pSurface);
    int GetSubmeshCount() const { return static_cast<int>(m_submeshSurfaces.size()); }
    // Null outside 0..count-1.
    VisSurface_cl* GetSubmeshSurface(int iIndex) const;

    // A new instance in the scene's element list, placed by the rotation and position; attached
    // to the parent when one is given.
    VisStaticMeshInstance_cl* CreateInstance(const VisMatrix3x3& rotation, const float position[3],
                                             VisObject3D_cl* pParent = nullptr);

protected:
    ~VisStaticMesh_cl() override;

private:
    explicit VisStaticMesh_cl(const char* szFile);
    void ReadModel();

    std::string m_sFileName;
    VisBoundingBox m_BoundingBox;
    VSmartPtr<VisModel_cl> m_spModel;
    std::vector<VSmartPtr<VisSurface_cl>> m_submeshSurfaces;
};
