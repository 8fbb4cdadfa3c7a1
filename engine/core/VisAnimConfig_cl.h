// The animation state of an entity: the controls that play its model's sequences. Set on an entity,
// its controls advance with the engine's frame time and the entity's model is posed at the
// controls' times, each control by its weight among the others. A blend moves the weights over a
// time to one control, which then plays alone. With a motion node, that node's ground-plane
// movement is not shown in the pose but read as the entity's motion each frame.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisAnimSequence_cl.h"
#include "engine/core/VisVertexAnimControl_cl.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

class VisModel_cl;

class VisAnimConfig_cl : public VRefCounter
{
public:
    // After the controls added before it, at its own weight.
    void AddControl(VisVertexAnimControl_cl* pControl);
    int GetControlCount() const { return int(m_controls.size()); }
    VisVertexAnimControl_cl* GetControl(int iIndex) const;

    // Over the seconds the control's weight rises to 1 and the others' fall to 0; then the others
    // leave the configuration. A control not yet in it joins at weight 0; 0 seconds or less
    // switches at once.
    void BlendTo(VisVertexAnimControl_cl* pControl, float fSeconds);
    bool IsBlending() const { return m_pBlendTarget != nullptr; }

    // The node (of the model the controls play) whose movement is the motion; -1 for none.
    void SetMotionNode(int iNode) { m_iMotionNode = iNode; }
    // The motion node's ground-plane (x, y) movement over the last Advance, in the model's frame,
    // the controls weighted as in the pose; zero without a motion node.
    const glm::vec3& GetMotionDelta() const { return m_vMotionDelta; }

    // Every playing control, one frame on, and the running blend with them.
    void Advance(float fTimeDelta);
    // The model's node transforms (as its nodes' world) at the controls' times.
    void ComputeNodeWorlds(const VisModel_cl& model, std::vector<glm::mat4>& worlds) const;
    // The frame's pose of the model, kept for the bones and the renderer.
    void UpdatePose(const VisModel_cl& model);
    // The kept pose's node transforms; empty until the first UpdatePose.
    const std::vector<glm::mat4>& GetNodeWorlds() const { return m_worlds; }
    bool IsPosedFor(const VisModel_cl& model) const;

private:
    struct Slot
    {
        VSmartPtr<VisVertexAnimControl_cl> control;
        float blendStartWeight;
    };

    // How far the running blend has come, 0 to 1; 1 when none runs.
    float GetBlendPosition() const;
    void AdvanceBlend(float fTimeDelta);
    void EndBlend();
    glm::vec3 StepDisplacement(const VisVertexAnimControl_cl& control) const;
    void UpdateMotionDelta();

    std::vector<Slot> m_controls;
    VisVertexAnimControl_cl* m_pBlendTarget = nullptr;
    float m_fBlendDuration = 0.0f;
    float m_fBlendElapsed = 0.0f;
    int m_iMotionNode = -1;
    glm::vec3 m_vMotionDelta{0.0f};
    // Kept between frames so that posing allocates nothing once it has run.
    mutable std::vector<VisAnimSequence_cl::NodePose> m_poses;
    mutable std::vector<glm::vec3> m_weights; // per node: translation, rotation, scale
    std::vector<glm::mat4> m_worlds;
    const VisModel_cl* m_pPosedModel = nullptr;
};
