#include "engine/core/VisBaseEntity_cl.h"

#include "engine/base/VArchive.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSurface_cl.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VisBaseEntity_cl, VisObject3D_cl)

VisBaseEntity_cl::VisBaseEntity_cl() = default;

VisBaseEntity_cl::~VisBaseEntity_cl() = default;

namespace {

constexpr uint8_t kEntityRecordVersion = 1;

} // namespace

void VisBaseEntity_cl::MessageFunction(int, intptr_t, intptr_t) {}

void VisBaseEntity_cl::Serialize(VArchive& ar)
{
    VisObject3D_cl::Serialize(ar);
    uint8_t iVersion = kEntityRecordVersion;
    std::string sKey = GetObjectKey();
    float orientation[3];
    GetOrientation(orientation);
    VisVector_cl vPosition = ToVec3(GetPosition());
    VisVector_cl vOrientation = ToVec3(orientation);
    std::string sModelFile = m_sModelFile;
    ar.Exchange(iVersion).Exchange(m_iUniqueID).Exchange(sKey).Exchange(vPosition).Exchange(vOrientation);
    ar.Exchange(m_iVisibleBitmask).Exchange(sModelFile);
    if (ar.IsSaving() || ar.IsFailed())
        return;
    float position[3];
    FromVec3(vPosition, position);
    FromVec3(vOrientation, orientation);
    SetObjectKey(sKey.c_str());
    SetPosition(position);
    SetOrientation(orientation);
    SetModelFile(sModelFile.c_str());
}

void VisBaseEntity_cl::SetModelFile(const char* szFile)
{
    const std::string sFile = szFile ? szFile : "";
    if (sFile != m_sModelFile) {
        m_spMesh = nullptr;
        m_surfaces.clear();
        m_bSurfacesMade = false;
    }
    m_sModelFile = sFile;
}

VisModel_cl* VisBaseEntity_cl::GetMesh() const
{
    if (!m_spMesh && HasModel())
        m_spMesh = VisModel_cl::LoadModelFile(m_sModelFile.c_str());
    return m_spMesh.GetPtr();
}

const std::vector<VSmartPtr<VisSurface_cl>>& VisBaseEntity_cl::GetSurfaces() const
{
    if (m_bSurfacesMade)
        return m_surfaces;
    m_bSurfacesMade = true;
    if (const VisModel_cl* pModel = GetMesh())
        for (const VisModel_cl::Surface& surface : pModel->GetSurfaces())
            m_surfaces.emplace_back(new VisSurface_cl(surface.name.c_str()));
    return m_surfaces;
}

void VisBaseEntity_cl::SetScaling(const float scaling[3])
{
    std::copy(scaling, scaling + 3, m_vScaling);
}

void VisBaseEntity_cl::SetRelativeLightGridSamplePos(const float offset[3])
{
    std::copy(offset, offset + 3, m_vLightGridSampleOffset);
}

void VisBaseEntity_cl::Remove()
{
    VisEntityManager::Instance().RemoveEntity(this);
}

void VisBaseEntity_cl::SetAnimConfig(VisAnimConfig_cl* pConfig)
{
    m_spAnimConfig = pConfig;
}

VisAnimConfig_cl* VisBaseEntity_cl::GetAnimConfig() const
{
    return m_spAnimConfig.GetPtr();
}
