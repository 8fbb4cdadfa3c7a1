#include "engine/core/VisBaseEntity_cl.h"

#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VisBaseEntity_cl, VisObject3D_cl)

VisBaseEntity_cl::VisBaseEntity_cl() = default;

VisBaseEntity_cl::~VisBaseEntity_cl() = default;

void VisBaseEntity_cl::SetModelFile(const char* szFile)
{
    const std::string sFile = szFile ? szFile : "";
    if (sFile != m_sModelFile)
        m_spMesh = nullptr;
    m_sModelFile = sFile;
}

VisModel_cl* VisBaseEntity_cl::GetMesh() const
{
    if (!m_spMesh && HasModel())
        m_spMesh = VisModel_cl::LoadModelFile(m_sModelFile.c_str());
    return m_spMesh.GetPtr();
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
