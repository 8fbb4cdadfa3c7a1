/*
 * Mixes weighted controls into one pose and one motion step per frame. Advance moves the blend's
 * weights, then the controls' times, then takes the motion delta from that step; UpdatePose
 * afterwards reads the same weights and times, so calling it first would show the frame before.
 * Both divide by the summed weight of the playing controls, so the weights need not add up to 1. A
 * blend target is held by its slot in m_controls, and only EndBlend removes slots.
 */
#include "engine/core/VisAnimConfig_cl.h"

#include "engine/core/VisModel_cl.h"

#include <algorithm>
#include <cmath>

namespace {

void BlendWithRest(const VisAnimSequence_cl::NodePose& rest, const glm::vec3& shares,
                   VisAnimSequence_cl::NodePose& pose)
{
    if (shares.x > 0.0f && shares.x < 1.0f)
        pose.translation = glm::mix(rest.translation, pose.translation, shares.x);
    if (shares.y > 0.0f && shares.y < 1.0f)
        pose.rotation = glm::slerp(rest.rotation, pose.rotation, shares.y);
    if (shares.z > 0.0f && shares.z < 1.0f)
        pose.scale = glm::mix(rest.scale, pose.scale, shares.z);
}

} // namespace

void VisAnimConfig_cl::AddControl(VisVertexAnimControl_cl* pControl)
{
    if (pControl)
        m_controls.push_back({pControl, pControl->GetWeight()});
}

VisVertexAnimControl_cl* VisAnimConfig_cl::GetControl(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetControlCount() ? m_controls[size_t(iIndex)].control.GetPtr() : nullptr;
}

void VisAnimConfig_cl::BlendTo(VisVertexAnimControl_cl* pControl, float fSeconds)
{
    if (!pControl)
        return;
    const auto it = std::find_if(m_controls.begin(), m_controls.end(),
                                 [pControl](const Slot& slot) { return slot.control.GetPtr() == pControl; });
    if (it == m_controls.end()) {
        // Joining at 0 keeps the new control out of the pose until the blend raises it.
        pControl->SetWeight(0.0f);
        m_controls.push_back({pControl, 0.0f});
    }
    // Starting from the weights of this moment lets a BlendTo during a running blend carry on
    // without a jump.
    for (Slot& slot : m_controls)
        slot.blendStartWeight = slot.control->GetWeight();
    m_pBlendTarget = pControl;
    m_fBlendDuration = std::isfinite(fSeconds) ? std::max(fSeconds, 0.0f) : 0.0f;
    m_fBlendElapsed = 0.0f;
    // With a duration of 0 the position is already 1, so this call sets the final weights and
    // drops the other controls at once.
    AdvanceBlend(0.0f);
}

float VisAnimConfig_cl::GetBlendPosition() const
{
    // The duration is tested before the division; 0 counts as a finished blend.
    if (!IsBlending() || m_fBlendDuration <= 0.0f)
        return 1.0f;
    return std::min(m_fBlendElapsed / m_fBlendDuration, 1.0f);
}

void VisAnimConfig_cl::AdvanceBlend(float fTimeDelta)
{
    if (!IsBlending())
        return;
    m_fBlendElapsed += fTimeDelta;
    const float f = GetBlendPosition();
    for (Slot& slot : m_controls) {
        const float fTarget = slot.control.GetPtr() == m_pBlendTarget ? 1.0f : 0.0f;
        // Computed from the start weight, not the last one, so steps do not accumulate: a control
        // that began at 0.8 stands at 0.6 when f is 0.25, and the target that began at 0 at 0.25.
        slot.control->SetWeight(slot.blendStartWeight + (fTarget - slot.blendStartWeight) * f);
    }
    // Only after the loop, as EndBlend erases from the vector being walked.
    if (f >= 1.0f)
        EndBlend();
}

void VisAnimConfig_cl::EndBlend()
{
    VisVertexAnimControl_cl* pTarget = m_pBlendTarget;
    m_controls.erase(std::remove_if(m_controls.begin(), m_controls.end(),
                                    [pTarget](const Slot& slot) { return slot.control.GetPtr() != pTarget; }),
                     m_controls.end());
    m_pBlendTarget = nullptr;
}

void VisAnimConfig_cl::Advance(float fTimeDelta)
{
    // The weights first, so that the motion is read with the weights the frame's pose shows.
    AdvanceBlend(fTimeDelta);
    for (const Slot& slot : m_controls)
        slot.control->Advance(fTimeDelta);
    UpdateMotionDelta();
}

// Adds one full clip movement per wrap, since the sampled position jumps back at the loop. For a
// clip going from x = 0 to 2 in 1 second, a step from 0.9 to 0.1 with one wrap gives 0.2 - 1.8 + 2
// = 0.4.
glm::vec3 VisAnimConfig_cl::StepDisplacement(const VisVertexAnimControl_cl& control) const
{
    const VisAnimSequence_cl& sequence = control.GetSequence();
    glm::vec3 start, end, from, to;
    if (!sequence.GetTranslation(m_iMotionNode, 0.0f, start))
        return glm::vec3(0.0f);
    sequence.GetTranslation(m_iMotionNode, sequence.GetLength(), end);
    sequence.GetTranslation(m_iMotionNode, control.GetStepStartTime(), from);
    sequence.GetTranslation(m_iMotionNode, control.GetCurrentSequenceTime(), to);
    return to - from + float(control.GetStepWraps()) * (end - start);
}

void VisAnimConfig_cl::UpdateMotionDelta()
{
    glm::vec3 sum(0.0f);
    float fWeights = 0.0f;
    if (m_iMotionNode >= 0)
        for (const Slot& slot : m_controls) {
            const float fWeight = slot.control->GetWeight();
            if (fWeight <= 0.0f)
                continue;
            sum += fWeight * StepDisplacement(*slot.control);
            // A control whose sequence does not move the node still counts here with zero
            // movement, and so slows the motion by its weight.
            fWeights += fWeight;
        }
    m_vMotionDelta = fWeights > 0.0f ? sum / fWeights : glm::vec3(0.0f);
    // Height stays in the pose, because Apply holds back only x and y of the motion node.
    m_vMotionDelta.z = 0.0f;
}

void VisAnimConfig_cl::ComputeNodeWorlds(const VisModel_cl& model, std::vector<glm::mat4>& worlds) const
{
    model.GetRestPose(m_poses);
    // Apply sums into these, so they must start each pose at zero.
    m_weights.assign(m_poses.size(), glm::vec3(0.0f));
    float fWeights = 0.0f;
    for (const Slot& slot : m_controls) {
        const VisVertexAnimControl_cl& control = *slot.control;
        const float fWeight = control.GetWeight();
        // Also keeps Apply from dividing zero by zero when the first weight is 0.
        if (fWeight <= 0.0f)
            continue;
        fWeights += fWeight;
        control.GetSequence().Apply(control.GetCurrentSequenceTime(), fWeight, m_iMotionNode, m_poses,
                                    m_weights);
    }
    // A control that does not move a part of a node holds it at rest, by its weight.
    for (size_t i = 0; fWeights > 0.0f && i < m_poses.size(); ++i)
        BlendWithRest(model.GetNodes()[i].rest, m_weights[i] / fWeights, m_poses[i]);
    model.ComputeWorlds(m_poses, worlds);
}

void VisAnimConfig_cl::UpdatePose(const VisModel_cl& model)
{
    ComputeNodeWorlds(model, m_worlds);
    m_pPosedModel = &model;
}

bool VisAnimConfig_cl::IsPosedFor(const VisModel_cl& model) const
{
    return m_pPosedModel == &model && m_worlds.size() == model.GetNodes().size();
}
