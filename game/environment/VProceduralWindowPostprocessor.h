// Draws every procedural window onto its vehicle's glass once per frame and drives the
// droplet rates from the rain; the world's static rain glass gets droplets from a window of its
// own. One lives on the renderer node from the world set-up to the shutdown.
#pragma once

#include "engine/core/VisStaticGeometryInstanceCollection_cl.h"
#include "engine/effects/VPostProcessingBaseComponent.h"

#include <vector>

class VCompiledTechnique;
class VDeferredRenderer;
class VisRenderContext_cl;
class VisStaticMeshInstance_cl;
class VProceduralWindow;

class VProceduralWindowPostprocessor : public VPostProcessingBaseComponent
{
    V_DECLARE_TYPE(VProceduralWindowPostprocessor)

public:
    static constexpr float PRIORITY = 10001001.0f;
    static constexpr float DROPLETS_PER_RAIN = 2000.0f; // droplets per second in full rain
    static constexpr int RENDER_FLAGS = 8192;

    explicit VProceduralWindowPostprocessor(VDeferredRenderer* pNode = nullptr);

    void Execute() override;
    void InitializePostProcessor() override;
    void DeInitializePostProcessor() override;

    // Windows take part while listed; the list holds a reference to each.
    void AddWindow(VProceduralWindow* pWindow);
    void RemoveWindow(VProceduralWindow* pWindow);
    int GetWindowCount() const { return static_cast<int>(m_Windows.size()); }

    // The static rain glass: every submesh of the instance joins the collection. The meshes are
    // held, and those a zone unload takes out of the scene are dropped before drawing.
    void ClearStaticGlass();
    void AddStaticGlass(VisStaticMeshInstance_cl* pMesh);
    const VisStaticGeometryInstanceCollection_cl& GetStaticGlass() const { return m_StaticGlass; }

    bool HasTechniques() const { return m_spRainTechnique && m_spFilmTechnique; }
    VisRenderContext_cl* GetRenderContext() const { return m_spContext.GetPtr(); }

protected:
    ~VProceduralWindowPostprocessor() override;

private:
    float RainValue() const;
    void DropStaticGlassOutsideScene();
    void DrawStaticGlass(float fRain);
    void DrawWindow(VProceduralWindow& window, float fRain);

    VDeferredRenderer* m_pNode;
    std::vector<VSmartPtr<VProceduralWindow>> m_Windows;
    VSmartPtr<VCompiledTechnique> m_spRainTechnique;
    VSmartPtr<VCompiledTechnique> m_spFilmTechnique;
    VSmartPtr<VProceduralWindow> m_spOwnWindow;
    std::vector<VSmartPtr<VisStaticMeshInstance_cl>> m_StaticGlassMeshes;
    VisStaticGeometryInstanceCollection_cl m_StaticGlass;
    VSmartPtr<VisRenderContext_cl> m_spContext;
};
