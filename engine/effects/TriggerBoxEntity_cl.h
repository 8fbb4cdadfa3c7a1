// An invisible box in world space that tells its trigger source components "OnObjectEnter" and
// "OnObjectLeave" (made with the box) when an observer (the main camera, entities) enters or
// leaves it; it may remove itself once triggered. Doors and events link their targets to them.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisBoundingBox.h"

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
    void SetObserverFlags(int iFlags) { m_iObserverFlags = iFlags; }
    int GetObserverFlags() const { return m_iObserverFlags; }

private:
    VisBoundingBox m_Box;
    bool m_bDestroyOnTrigger = false;
    int m_iObserverFlags = OBSERVE_ALL;
};
