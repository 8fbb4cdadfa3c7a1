// The replaceable scene manager: the engine calls the current one's UpdateStreaming every frame
// (in the scene update, before OnUpdateScene). This base streams simply: it loads every zone
// whose load distance covers the reference and finishes loads in progress. The game installs
// its own subclass with SetSceneManager and uses the public fields below as its working state.
#pragma once

#include "engine/base/VRefCounter.h"

#include <vector>

class VisObject3D_cl;
class VisZoneResource_cl;

class VisionSceneManager_cl : public VRefCounter
{
public:
    VisionSceneManager_cl();

    std::vector<VisZoneResource_cl*> m_ProcessList; // the zones with an action this frame
    float m_fTimeBudget = 0.0f;                     // streaming time per frame, milliseconds
    bool m_bPurgeNeeded = false;                    // a zone was unloaded since the last purge
    bool m_bActionDone = false;                     // some zone action ran this frame
    std::vector<VSmartPtr<VisZoneResource_cl>> m_HighResQueue;

    // fTime is the frame's time step in seconds.
    virtual void UpdateStreaming(float fTime);
    // Appends the zone once, taking a reference.
    virtual void AddToHighResQueue(VisZoneResource_cl* pZone);
    virtual std::vector<VSmartPtr<VisZoneResource_cl>>& GetHighResQueue() { return m_HighResQueue; }

    // Null streams around the main camera. The reference is forgotten when the object is destroyed.
    virtual void SetStreamingReference(VisObject3D_cl* pObject) { m_pStreamingReference = pObject; }
    VisObject3D_cl* GetStreamingReference() const { return m_pStreamingReference; }
    // The reference object's position, else the main camera's.
    void GetStreamingReferencePosition(float position[3]) const;

    // Takes a reference to the new manager and releases the old one; null restores the default.
    static void SetSceneManager(VisionSceneManager_cl* pManager);
    // Never null.
    static VisionSceneManager_cl* GetSceneManager();
    // Called by every VisObject3D_cl as it is destroyed.
    static void ForgetStreamingReference(const VisObject3D_cl* pObject);

protected:
    ~VisionSceneManager_cl() override;

private:
    VisObject3D_cl* m_pStreamingReference = nullptr;
};
