/*
 * Holds an entity's model, surfaces and animation state, and places its bones in the world. The
 * mesh and the surface copies are made on first use from const getters, and SetModelFile clears
 * both when the name changes, so that the next getter call builds them anew. GetBoneWorldTransform
 * joins the node transforms, from the animation's kept pose or the model's rest, with the entity's
 * own placement. Serialize goes through the same setters when loading, so a loaded model file also
 * drops the old mesh.
 */
#include "engine/core/VisBaseEntity_cl.h"

#include "engine/base/VArchive.h"
#include "engine/core/VisAnimConfig_cl.h"
#include "engine/core/VisEntityManager.h"
#include "engine/core/VisModel_cl.h"
#include "engine/core/VisSurface_cl.h"

#include <algorithm>

V_IMPLEMENT_TYPE(VisBaseEntity_cl, VisObject3D_cl)

namespace {

// A column of a bone's transform without its scale; a bone scaled flat keeps the unturned axis.
glm::vec3 Axis(const glm::vec4& column, const glm::vec3& unturned)
{
    const float fLength = glm::length(glm::vec3(column));
    return fLength > 1e-6f ? glm::vec3(column) / fLength : unturned;
}

constexpr uint8_t kEntityRecordVersion = 1;

} // namespace

VisBaseEntity_cl::VisBaseEntity_cl() = default;

VisBaseEntity_cl::~VisBaseEntity_cl() = default;

void VisBaseEntity_cl::MessageFunction(int, intptr_t, intptr_t) {}

void VisBaseEntity_cl::Serialize(VArchive& ar)
{
    VisObject3D_cl::Serialize(ar);
    uint8_t iVersion = kEntityRecordVersion;
    // Locals carry the values both ways: filled from the entity for saving, overwritten by the
    // archive when loading.
    std::string sKey = GetObjectKey();
    float orientation[3];
    GetOrientation(orientation);
    VisVector_cl vPosition = ToVec3(GetPosition());
    VisVector_cl vOrientation = ToVec3(orientation);
    std::string sModelFile = m_sModelFile;
    // The order of these exchanges is the record's layout for saving and loading alike.
    ar.Exchange(iVersion).Exchange(m_iUniqueID).Exchange(sKey).Exchange(vPosition).Exchange(vOrientation);
    ar.Exchange(m_iVisibleBitmask).Exchange(sModelFile);
    // Leaving on a failed load keeps half-read values from reaching the setters below.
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
    // Copied before m_sModelFile changes, so that the entity's own GetModelFile() pointer can be
    // passed in. Null becomes the empty name, meaning no model.
    const std::string sFile = szFile ? szFile : "";
    // Setting the same name again keeps the surfaces, with whatever was set on them.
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
    // A flag rather than a test for an empty list, which is also the valid result for an entity
    // without a model.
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

bool VisBaseEntity_cl::GetBoneWorldTransform(int iBone, glm::vec3& position, glm::quat& rotation) const
{
    const VisModel_cl* pModel = GetMesh();
    if (!pModel || iBone < 0 || size_t(iBone) >= pModel->GetNodes().size())
        return false;
    const VisAnimConfig_cl* pConfig = GetAnimConfig();
    // The kept pose is used only if it was made for this very model; until the first UpdatePose
    // the rest transform stands in.
    const glm::mat4& bone = pConfig && pConfig->IsPosedFor(*pModel) ? pConfig->GetNodeWorlds()[size_t(iBone)]
                                                                    : pModel->GetNodes()[size_t(iBone)].world;
    glm::mat3 turn(1.0f);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            turn[column][row] = GetRotationMatrix().m[row][column];
    const glm::vec3 scaling(m_vScaling[0], m_vScaling[1], m_vScaling[2]);
    // Scaled along the model's axes, then turned, then moved: a bone at (1, 0, 0) with scaling 2,
    // a turn taking x to y and the entity at (10, 0, 0) ends at (10, 2, 0).
    position = glm::vec3(GetPosition()[0], GetPosition()[1], GetPosition()[2]) +
               turn * (scaling * glm::vec3(bone[3]));
    // The bone's own scale is left out of its turn.
    const glm::mat3 boneTurn(Axis(bone[0], {1, 0, 0}), Axis(bone[1], {0, 1, 0}), Axis(bone[2], {0, 0, 1}));
    // The bone's turn applies first, then the entity's.
    rotation = glm::normalize(glm::quat_cast(turn) * glm::quat_cast(boneTurn));
    return true;
}
