// An invisible box in world space that tells its trigger source components "OnObjectEnter" and
// "OnObjectLeave" (made with the box) when an observer (the main camera, entities) enters or
// leaves it; it may remove itself once triggered. Doors and events link their targets to them.
// Once per frame, after the physics step, every box notes which of its observers are inside:
// the main camera's position (the player's view) and the positions of the entities that are not
// trigger boxes; game code reads that state during the rest of the frame.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisBoundingBox.h"
#include "engine/core/VisEntityHandle.h"

#include <vector>

class TriggerBoxEntity_cl : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(TriggerBoxEntity_cl)

public:
    // Who can set the trigger off.
    static constexpr int OBSERVE_NONE = 0;
    static constexpr int OBSERVE_MAIN_CAMERA = 1;
    static constexpr int OBSERVE_ENTITIES = 2;
    static constexpr int OBSERVE_ALL = OBSERVE_MAIN_CAMERA | OBSERVE_ENTITIES;
    static constexpr const char* ON_ENTER = "OnObjectEnter";
    static constexpr const char* ON_LEAVE = "OnObjectLeave";

    TriggerBoxEntity_cl();

    // In world coordinates, not relative to the entity.
    void SetTriggerBox(const VisBoundingBox& box) { m_Box = box; }
    const VisBoundingBox& GetTriggerBox() const { return m_Box; }
    bool IsPointInside(const float point[3]) const { return m_Box.Contains(point); }

    void SetDestroyOnTrigger(bool bDestroy) { m_bDestroyOnTrigger = bDestroy; }
    bool GetDestroyOnTrigger() const { return m_bDestroyOnTrigger; }
    // An observer no longer named is no longer inside.
    void SetObserverFlags(int iFlags);
    int GetObserverFlags() const { return m_iObserverFlags; }

    // As of this frame's update; an entity removed since is not inside.
    bool IsInside() const { return m_bMainCameraInside || GetEntitiesInsideCount() > 0; }
    bool IsMainCameraInside() const { return m_bMainCameraInside; }
    bool IsEntityInside(const VisBaseEntity_cl* pEntity) const;
    int GetEntitiesInsideCount() const;
    // The frame step calls it for every trigger box; tests call it to look at one frame.
    void UpdateInsideState();

private:
    static void UpdateAllInsideStates(float fTimeDifference);
    // The camera's state afresh and no entity inside yet.
    void BeginInsideUpdate();

    VisBoundingBox m_Box;
    bool m_bDestroyOnTrigger = false;
    int m_iObserverFlags = OBSERVE_ALL;
    bool m_bMainCameraInside = false;
    std::vector<VisEntityHandle> m_entitiesInside;
};
