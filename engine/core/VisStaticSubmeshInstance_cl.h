// One submesh of a placed static mesh: the instance it belongs to and the surface it is drawn
// with. Each instance makes these for its mesh's submeshes and keeps them while it lives; the
// weather walks them to reach the street and night-light materials.
#pragma once

class VisStaticMeshInstance_cl;
class VisSurface_cl;

class VisStaticSubmeshInstance_cl
{
public:
    VisStaticSubmeshInstance_cl(VisStaticMeshInstance_cl* pInstance, int iIndex);

    VisStaticMeshInstance_cl* GetMeshInstance() const { return m_pInstance; }
    int GetIndex() const { return m_iIndex; }
    // The mesh's surface for this submesh; null when the mesh has none there.
    VisSurface_cl* GetSurface() const;
    // The scene leaves such a submesh out: a pass of its own (window glass) draws it. Per
    // instance, since the mesh's surfaces are shared by all its instances.
    void SetDrawnByOwnPass(bool bOwnPass) { m_bDrawnByOwnPass = bOwnPass; }
    bool IsDrawnByOwnPass() const { return m_bDrawnByOwnPass; }

private:
    VisStaticMeshInstance_cl* m_pInstance;
    int m_iIndex;
    bool m_bDrawnByOwnPass = false;
};
