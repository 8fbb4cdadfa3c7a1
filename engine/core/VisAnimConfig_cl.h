// The animation state of an entity: the controls that play its model's sequences. Set on an entity,
// its controls advance with the engine's frame time and the renderer draws the model's nodes posed
// at the controls' times (later controls over earlier ones where they move the same node).
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisAnimSequence_cl.h"
#include "engine/core/VisVertexAnimControl_cl.h"

#include <glm/mat4x4.hpp>

#include <vector>

class VisModel_cl;

class VisAnimConfig_cl : public VRefCounter
{
public:
    void AddControl(VisVertexAnimControl_cl* pControl);
    int GetControlCount() const { return int(m_controls.size()); }
    VisVertexAnimControl_cl* GetControl(int iIndex) const;

    // Every playing control, one frame on.
    void Advance(float fTimeDelta);
    // The model's node transforms (as its nodes' world) at the controls' times.
    void ComputeNodeWorlds(const VisModel_cl& model, std::vector<glm::mat4>& worlds) const;

private:
    std::vector<VSmartPtr<VisVertexAnimControl_cl>> m_controls;
};
