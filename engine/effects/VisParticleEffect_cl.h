// A particle effect placed in the scene (smoke, sparks, exhaust): made from an effect file,
// scaled, paused or halted, tinted by an ambient colour, shaped by the constraints linked to it.
// Each of its file's layers is an engine particle group that moves with every frame and is drawn
// while the effect is in the scene and visible.
#pragma once

#include "engine/base/VCallback.h"
#include "engine/core/VColorRef.h"
#include "engine/core/VisSceneElement_cl.h"
#include "engine/effects/VisParticleConstraintList.h"

#include <memory>
#include <vector>

class VisParticleEffectFile_cl;
class VisParticleEffectLayer_cl;

class VisParticleEffect_cl : public VisSceneElement_cl, public IVisCallbackHandler_cl
{
    V_DECLARE_TYPE(VisParticleEffect_cl)

public:
    explicit VisParticleEffect_cl(VisParticleEffectFile_cl* pSourceFile);

    VisParticleEffectFile_cl* GetSourceEffect() const { return m_spSourceFile.GetPtr(); }
    int GetLayerCount() const;

    void SetScaling(float fScaling) { m_fScaling = fScaling; }
    float GetScaling() const { return m_fScaling; }
    void SetAmbientColor(VColorRef color) { m_AmbientColor = color; }
    VColorRef GetAmbientColor() const { return m_AmbientColor; }
    // Paused: the particles freeze. Halted: no new particles, the living ones play out.
    void SetPause(bool bPaused) { m_bPaused = bPaused; }
    bool IsPaused() const { return m_bPaused; }
    void SetHalted(bool bHalted) { m_bHalted = bHalted; }
    bool IsHalted() const { return m_bHalted; }

    // Holds a reference. With bCheckInfluence the constraint is taken only when its affect bit
    // mask selects at least one of the effect's layers. False when not taken or already held.
    bool AddConstraint(VisParticleConstraint_cl* pConstraint, bool bCheckInfluence);
    int GetConstraintCount() const { return m_constraints.Count(); }
    VisParticleConstraint_cl* GetConstraint(int iIndex) const { return m_constraints.Get(iIndex); }

    // The per-frame update moves the layers by the frame's time.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    // dt seconds: paused, nothing moves; halted, no new particles.
    void Update(float dt);
    const VisParticleEffectLayer_cl* GetLayer(int iIndex) const;

protected:
    ~VisParticleEffect_cl() override;

private:
    VSmartPtr<VisParticleEffectFile_cl> m_spSourceFile;
    float m_fScaling = 1.0f;
    VColorRef m_AmbientColor = VColorRef(0, 0, 0, 255);
    bool m_bPaused = false;
    bool m_bHalted = false;
    VisParticleConstraintList m_constraints;
    std::vector<std::unique_ptr<VisParticleEffectLayer_cl>> m_layers;
};
