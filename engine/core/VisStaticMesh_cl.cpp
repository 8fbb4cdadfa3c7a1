/*
 * Finds or loads static meshes by name and makes instances of them. The cache holds one reference
 * to each mesh, so a cached mesh lives at least until PurgeUnusedMeshes finds that reference to be
 * the last. Loading enters the mesh into the cache and then reads the file, which for a model sets
 * the box and adds one submesh per surface.
 */
#include "engine/core/VisStaticMesh_cl.h"

#include "engine/base/VFileManager.h"
#include "engine/base/VMessageLog.h"
#include "engine/base/VStringUtil.h"
#include "engine/core/VCompiledShaderPass.h"
#include "engine/core/VCompiledTechnique.h"
#include "engine/core/VShaderLibraryManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSceneElementManager.h"
#include "engine/core/VisStaticMeshInstance_cl.h"

#include <vector>

namespace {

std::vector<VSmartPtr<VisStaticMesh_cl>>& Cache()
{
    // Never destroyed: meshes may outlive static destruction in instances of an unloaded module.
    static auto* s_pCache = new std::vector<VSmartPtr<VisStaticMesh_cl>>;
    return *s_pCache;
}

// One pass of the surface's effect holding its parameters; shared by every instance of the mesh.
VCompiledTechnique* TechniqueOf(const VisModel_cl::Surface& surface, const std::string& sFile)
{
    // Without an effect the surface gets no technique but is still added, so the submesh indices
    // keep matching the model's surfaces.
    VCompiledEffect* pEffect = VShaderLibraryManager::Instance().CreateEffect(surface.effect.c_str());
    if (!pEffect)
        return nullptr;
    auto* pTechnique = new VCompiledTechnique(pEffect);
    for (const auto& [name, text] : surface.parameters)
        if (!pTechnique->GetPass(0)->SetParameterFromText(name.c_str(), text.c_str()))
            VMessageLog::Warning("Model file '%s': parameter '%s' of surface '%s' is not numbers: '%s'",
                                 sFile.c_str(), name.c_str(), surface.name.c_str(), text.c_str());
    return pTechnique;
}

} // namespace

VisStaticMesh_cl* VisStaticMesh_cl::LoadStaticMeshFile(const char* szFile)
{
    if (!szFile || !*szFile)
        return nullptr;
    // The pointer handed out carries no reference of its own: a caller that keeps it past a purge
    // must hold one.
    for (const VSmartPtr<VisStaticMesh_cl>& pMesh : Cache())
        if (VStringUtil::EqualsNoCase(pMesh->GetFileName(), szFile))
            return pMesh.GetPtr();
    // A missing file is not cached, so a later call looks for it again.
    if (!VFileManager::Instance().DataFileExists(szFile))
        return nullptr;
    VisStaticMesh_cl* pMesh = new VisStaticMesh_cl(szFile);
    // Cached whether or not the file proves to be a model; later calls then get the same mesh
    // without another read.
    Cache().emplace_back(pMesh);
    pMesh->ReadModel();
    return pMesh;
}

VisStaticMesh_cl::VisStaticMesh_cl(const char* szFile) : m_sFileName(szFile) {}

VisStaticMesh_cl::~VisStaticMesh_cl() = default;

void VisStaticMesh_cl::ReadModel()
{
    std::string contents;
    if (!VFileManager::Instance().ReadDataFile(m_sFileName, contents, VFileManager::MAX_MODEL_BYTES) ||
        !VisModel_cl::IsModelData(contents))
        return;
    m_spModel = VisModel_cl::LoadModelFile(m_sFileName.c_str());
    m_BoundingBox = m_spModel->GetBoundingBox();
    for (const VisModel_cl::Surface& surface : m_spModel->GetSurfaces()) {
        auto* pSurface = new VisSurface_cl(surface.name.c_str(), TechniqueOf(surface, m_sFileName));
        pSurface->SetUserData(surface.userData);
        AddSubmesh(pSurface);
    }
}

void VisStaticMesh_cl::PurgeUnusedMeshes()
{
    // A count of 1 is the cache's own reference; any other holder makes it at least 2 and keeps
    // the mesh.
    std::erase_if(Cache(),
                  [](const VSmartPtr<VisStaticMesh_cl>& pMesh) { return pMesh->GetRefCount() == 1; });
}

int VisStaticMesh_cl::GetLoadedMeshCount()
{
    return static_cast<int>(Cache().size());
}

int VisStaticMesh_cl::AddSubmesh(VisSurface_cl* pSurface)
{
    m_submeshSurfaces.emplace_back(pSurface);
    // The last index: the third submesh added answers 2.
    return GetSubmeshCount() - 1;
}

VisSurface_cl* VisStaticMesh_cl::GetSubmeshSurface(int iIndex) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return iIndex >= 0 && iIndex < GetSubmeshCount() ? m_submeshSurfaces[size_t(iIndex)].GetPtr() : nullptr;
}

VisStaticMeshInstance_cl* VisStaticMesh_cl::CreateInstance(const VisMatrix3x3& rotation,
                                                           const float position[3], VisObject3D_cl* pParent)
{
    VisStaticMeshInstance_cl* pInstance =
        VisSceneElementManager::Instance().Create<VisStaticMeshInstance_cl>(this);
    pInstance->SetPosition(position);
    pInstance->SetRotationMatrix(rotation);
    if (pParent)
        pInstance->AttachToParent(pParent);
    return pInstance;
}
