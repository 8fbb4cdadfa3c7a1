#include "engine/core/VisAnimConfig_cl.h"

#include "engine/core/VisModel_cl.h"

void VisAnimConfig_cl::AddControl(VisVertexAnimControl_cl* pControl)
{
    if (pControl)
        m_controls.emplace_back(pControl);
}

VisVertexAnimControl_cl* VisAnimConfig_cl::GetControl(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetControlCount() ? m_controls[size_t(iIndex)].GetPtr() : nullptr;
}

void VisAnimConfig_cl::Advance(float fTimeDelta)
{
    for (const VSmartPtr<VisVertexAnimControl_cl>& pControl : m_controls)
        pControl->Advance(fTimeDelta);
}

void VisAnimConfig_cl::ComputeNodeWorlds(const VisModel_cl& model, std::vector<glm::mat4>& worlds) const
{
    // Every drawn posed entity passes here each frame: the poses reuse one list's room.
    thread_local std::vector<VisAnimSequence_cl::NodePose> poses;
    model.GetRestPose(poses);
    for (const VSmartPtr<VisVertexAnimControl_cl>& pControl : m_controls)
        pControl->GetSequence().Apply(pControl->GetCurrentSequenceTime(), poses);
    model.ComputeWorlds(poses, worlds);
}
