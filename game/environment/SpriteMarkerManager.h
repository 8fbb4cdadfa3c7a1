// The camera-facing markers over bus stops and the mirror being adjusted: made here, turned to
// the camera each frame, moved with the object they follow, expired and removed at world unload.
// The plug-in registers it on its events.
#pragma once

#include "game/core/Manager.h"

#include <vector>

class VEventSet;
struct SpriteMarker;

class SpriteMarkerManager : public Manager<SpriteMarkerManager>
{
public:
    static constexpr const char* ENTITY_CLASS = "VisBaseEntity_cl";

    static const VEventSet& GetEvents();

    // Fills the caller's record, shows its entity and lists it; null (nothing listed) without a
    // record or when the entity cannot be made. offset and scale may be null for zeros.
    SpriteMarker* CreateMarker(const char* szModelFile, const float offset[3], SpriteMarker* pMarker,
                               const float scale[2], const float position[3], bool bForeground);
    // Owned markers lose their entity and record; the others go back to their owners untouched.
    void RemoveAllMarkers();
    // Takes a marker its owner removes out of the list; its record and entity stay the owner's.
    // Nothing for a marker not listed.
    void DropMarker(const SpriteMarker* pMarker);
    const std::vector<SpriteMarker*>& GetMarkers() const { return m_Markers; }

    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;
    void Update(float dt);

private:
    // True when the marker is done and has been dropped.
    bool Expire(SpriteMarker& marker, float dt) const;
    bool IsInRange(const SpriteMarker& marker) const;
    static void Face(SpriteMarker& marker);
    static void Release(SpriteMarker* pMarker);

    std::vector<SpriteMarker*> m_Markers; // in creation order
};
