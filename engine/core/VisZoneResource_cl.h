// A streaming zone: one ".vzone" file of shapes in a box of the city. Loading creates the
// zone's shapes as entities, static mesh instances and the elements of the classes in
// VisShapeClasses (mirrors), unloading removes exactly those (and so the instances' collision);
// an asynchronous load (pre-cache)
// creates them a few per ContinueLoading call. The scene manager decides when; the game's
// streaming writes its own per-frame scratch values into the two public fields below.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisShapeDesc.h"

#include <string>
#include <vector>

class VisBaseEntity_cl;
class VisSceneElement_cl;
class VisStaticMeshInstance_cl;

class VisZoneResource_cl : public VRefCounter
{
public:
    static constexpr unsigned int ZONE_FLAG_EXCLUDED = 8; // kept out of distance streaming
    static constexpr int LOADING_IDLE = 0;
    static constexpr int LOADING_IN_PROGRESS = 1;
    static constexpr int LOADING_FINISHING = 2;
    static constexpr int DEFAULT_SHAPES_PER_CONTINUE = 16;
    // -1 as load distance keeps the zone loaded wherever the reference is.
    static constexpr float ALWAYS_LOADED = -1.0f;
    // For a scene that gives no distances: half, three quarters and all of a 10000-unit block.
    static constexpr float DEFAULT_LOAD_DISTANCE = 5000.0f;
    static constexpr float DEFAULT_CACHE_IN_MARGIN = 7500.0f;
    static constexpr float DEFAULT_CACHE_OUT_MARGIN = 10000.0f;

    // The file name as the scene writes it ("Zones\\Block_A.vzone"), found in the data directories.
    VisZoneResource_cl(const char* szFileName, const VisBoundingBox& box);

    const std::string& GetFileName() const { return m_sFileName; }
    const VisBoundingBox& GetBoundingBox() const { return m_BoundingBox; }

    float m_fLoadedDistance = DEFAULT_LOAD_DISTANCE;
    float m_fCacheInMargin = DEFAULT_CACHE_IN_MARGIN;
    float m_fCacheOutMargin = DEFAULT_CACHE_OUT_MARGIN;
    // Written by the game's streaming: its pending action and horizontal distance this frame.
    unsigned char m_iPendingAction = 0;
    float m_fCurrentDistance = 0.0f;

    bool IsLoaded() const { return m_bLoaded; }
    int GetLoadingState() const { return m_iLoadingState; }
    // Whether the zone's file exists (checked when the zone is made).
    bool HasZoneData() const { return m_bHasZoneData; }

    unsigned int GetFlags() const { return m_iFlags; }
    void SetFlags(unsigned int iFlags) { m_iFlags = iFlags; }
    bool IsExcluded() const { return (m_iFlags & ZONE_FLAG_EXCLUDED) != 0; }
    void SetExcluded(bool bExcluded);

    void MarkUsed(double fTime) { m_fLastTimeUsed = fTime; }
    double GetLastTimeUsed() const { return m_fLastTimeUsed; }

    // Blocking: creates every shape not made yet (finishing a pre-cache in progress) and raises
    // the zone-loaded event. False, with a warning, when the zone file cannot be opened; a file
    // that does not read loads as an empty zone, with a warning.
    bool EnsureLoaded();
    // Removes the entities this zone created (deferred to the frame's end inside a frame) and
    // cancels a load in progress.
    void EnsureUnloaded();
    // Begins an asynchronous load: loading state 1. False when the file cannot be opened.
    bool StartPreCache();
    // One step of the asynchronous load: while in state 1, creates up to the shapes-per-call
    // count and moves to state 2 when all are made; in state 2 finishes the load (raising the
    // zone-loaded event) and answers true. True for a loaded zone; false when nothing is loading.
    // The time argument is the caller's frame time; the per-call shape count is the budget.
    bool ContinueLoading(float fTimeArgument);
    void SetShapesPerContinue(int iCount) { m_iShapesPerContinue = iCount > 0 ? iCount : 1; }
    int GetShapesPerContinue() const { return m_iShapesPerContinue; }

    // The entities this zone's load created that still exist, in creation order.
    const std::vector<VisBaseEntity_cl*>& GetEntities() const { return m_entities; }
    // The static mesh instances this zone's load created, in creation order.
    const std::vector<VSmartPtr<VisStaticMeshInstance_cl>>& GetStaticMeshes() const { return m_staticMeshes; }
    // The other scene elements (mirrors) this zone's load created, in creation order.
    const std::vector<VSmartPtr<VisSceneElement_cl>>& GetSceneElements() const { return m_elements; }

    // The zone file's shapes stay read after an unload, so reloading is cheap; purging drops
    // them again. Only for a zone that is neither loaded nor loading.
    bool HasCachedShapes() const { return m_bShapesRead; }
    bool PurgeCachedShapes();
    bool IsInUse() const { return m_bLoaded || m_iLoadingState != LOADING_IDLE; }

protected:
    ~VisZoneResource_cl() override;

private:
    friend class VisEntityManager;

    bool ReadShapes();
    void CreateNextShape();
    void FinishLoading();
    // The entity manager's note that one of our entities is gone.
    void ForgetEntity(VisBaseEntity_cl* pEntity);

    std::string m_sFileName;
    VisBoundingBox m_BoundingBox;
    bool m_bHasZoneData = false;
    bool m_bLoaded = false;
    int m_iLoadingState = LOADING_IDLE;
    unsigned int m_iFlags = 0;
    double m_fLastTimeUsed = 0.0;
    int m_iShapesPerContinue = DEFAULT_SHAPES_PER_CONTINUE;

    bool m_bShapesRead = false;
    std::vector<VisShapeDesc> m_shapes;
    std::vector<VisLinkDesc> m_links;
    std::vector<VisBaseEntity_cl*> m_createdByShape; // per shape of this load: its entity or null
    size_t m_iNextShape = 0;
    std::vector<VisBaseEntity_cl*> m_entities;
    std::vector<VSmartPtr<VisStaticMeshInstance_cl>> m_staticMeshes;
    std::vector<VSmartPtr<VisSceneElement_cl>> m_elements;
};
