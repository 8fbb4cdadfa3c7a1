/*
 * Decides from a reference position which zones to load, and keeps track of the scene manager in
 * use. The position is that of the streaming reference object, or of the main camera when none is
 * set. Streaming here only starts and continues loads; a zone left behind is not unloaded by it.
 */
#include "engine/core/VisionSceneManager_cl.h"

#include "engine/base/VTimer.h"
#include "engine/core/VisObject3D_cl.h"
#include "engine/core/VisRenderContext_cl.h"
#include "engine/core/VisZoneResourceManager.h"
#include "engine/core/VisZoneResource_cl.h"

#include <algorithm>
#include <cstring>

namespace {

// Every live scene manager, so a destroyed object is dropped as a reference from all of them.
std::vector<VisionSceneManager_cl*>& LiveManagers()
{
    // Never deleted, so a manager destroyed during program exit can still take itself off the
    // list.
    static auto* s_pManagers = new std::vector<VisionSceneManager_cl*>;
    return *s_pManagers;
}

// Held raw and never released at exit: the game's manager may live in a module that is gone.
VisionSceneManager_cl*& CurrentManager()
{
    static VisionSceneManager_cl* s_pCurrent = nullptr;
    return s_pCurrent;
}

VisionSceneManager_cl* DefaultManager()
{
    static VisionSceneManager_cl* s_pDefault = [] {
        auto* pManager = new VisionSceneManager_cl;
        // This reference is never given back, so releasing the default manager after it was set as
        // current does not destroy it.
        pManager->AddRef();
        return pManager;
    }();
    return s_pDefault;
}

bool CoversReference(const VisZoneResource_cl& zone, const float reference[3])
{
    // The always-loaded value needs its own test, because no distance is below -1. Otherwise the
    // limit is exclusive: with 5000, a zone 4999 units away is covered and one at 5000 is not.
    return zone.m_fLoadedDistance == VisZoneResource_cl::ALWAYS_LOADED ||
           zone.GetBoundingBox().GetHorizontalDistance(reference) < zone.m_fLoadedDistance;
}

} // namespace

VisionSceneManager_cl::VisionSceneManager_cl()
{
    LiveManagers().push_back(this);
}

VisionSceneManager_cl::~VisionSceneManager_cl()
{
    std::erase(LiveManagers(), this);
}

void VisionSceneManager_cl::UpdateStreaming(float fTime)
{
    float reference[3];
    GetStreamingReferencePosition(reference);
    VisZoneResourceManager& zones = VisZoneResourceManager::Instance();
    // The count is read anew on each pass, since finishing a zone raises an event whose listeners
    // may change the list.
    for (int i = 0; i < zones.GetZoneCount(); ++i) {
        VisZoneResource_cl* pZone = zones.GetZone(i);
        if (!pZone->HasZoneData() || pZone->IsExcluded())
            continue;
        // A load once begun goes on, one step per update, even if the reference has moved out of
        // range.
        if (pZone->GetLoadingState() != VisZoneResource_cl::LOADING_IDLE)
            pZone->ContinueLoading(fTime);
        else if (!pZone->IsLoaded() && CoversReference(*pZone, reference)) {
            pZone->MarkUsed(VTimer::Instance().GetTime());
            // Blocks until the whole zone is created, so a zone that comes into range is complete
            // within this update.
            pZone->EnsureLoaded();
        }
    }
}

void VisionSceneManager_cl::AddToHighResQueue(VisZoneResource_cl* pZone)
{
    // The queue keeps each zone once, and holds a reference to it until the queue is cleared.
    if (pZone && std::find(m_HighResQueue.begin(), m_HighResQueue.end(), pZone) == m_HighResQueue.end())
        m_HighResQueue.emplace_back(pZone);
}

void VisionSceneManager_cl::GetStreamingReferencePosition(float position[3]) const
{
    const float* source = m_pStreamingReference
                              ? m_pStreamingReference->GetPosition()
                              : VisRenderContext_cl::GetMainRenderContext().GetCameraPosition();
    std::memcpy(position, source, 3 * sizeof(float));
}

void VisionSceneManager_cl::SetSceneManager(VisionSceneManager_cl* pManager)
{
    VisionSceneManager_cl*& pCurrent = CurrentManager();
    if (pManager == pCurrent)
        return;
    // The new manager is referenced before the old one is released, in case the old one held the
    // last reference to it. The current pointer is switched in between, so code run by that
    // release already sees the new manager. Null brings back the default manager.
    if (pManager)
        pManager->AddRef();
    VisionSceneManager_cl* pOld = pCurrent;
    pCurrent = pManager;
    if (pOld)
        pOld->Release();
}

VisionSceneManager_cl* VisionSceneManager_cl::GetSceneManager()
{
    VisionSceneManager_cl* pCurrent = CurrentManager();
    return pCurrent ? pCurrent : DefaultManager();
}

void VisionSceneManager_cl::ForgetStreamingReference(const VisObject3D_cl* pObject)
{
    // Managers that followed this object fall back to the main camera's position at their next
    // update.
    for (VisionSceneManager_cl* pManager : LiveManagers())
        if (pManager->m_pStreamingReference == pObject)
            pManager->m_pStreamingReference = nullptr;
}
