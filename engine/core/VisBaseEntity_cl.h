// The base of every entity in the scene: created by class name through VisEntityManager, with a
// model file, a visible bit mask, scaling and a think function the engine calls once per frame
// while thinking is on. Game entity classes derive from it and register with V_IMPLEMENT_TYPE.
#pragma once

#include "engine/core/VisObject3D_cl.h"

#include <cstdint>
#include <string>

class VisZoneResource_cl;

class VisBaseEntity_cl : public VisObject3D_cl
{
    V_DECLARE_TYPE(VisBaseEntity_cl)

public:
    static constexpr uint32_t VISIBLE_ALL = 0xFFFFFFFFu;

    VisBaseEntity_cl();

    // After creation, once position, model and property string are set.
    virtual void InitFunction() {}
    // Before the entity is destroyed, with its components still attached.
    virtual void DeInitFunction() {}
    // Once per frame, after the scene update, while the think status is on.
    virtual void ThinkFunction() {}

    void SetThinkFunctionStatus(bool bThink) { m_bThink = bThink; }
    bool GetThinkFunctionStatus() const { return m_bThink; }

    void SetModelFile(const char* szFile) { m_sModelFile = szFile ? szFile : ""; }
    const char* GetModelFile() const { return m_sModelFile.c_str(); }
    bool HasModel() const { return !m_sModelFile.empty(); }

    void SetVisibleBitmask(uint32_t iMask) { m_iVisibleBitmask = iMask; }
    uint32_t GetVisibleBitmask() const { return m_iVisibleBitmask; }

    void SetScaling(const float scaling[3]);
    const float* GetScaling() const { return m_vScaling; }

    // The zone whose load created the entity; null for the scene's global entities and for
    // entities the game creates.
    VisZoneResource_cl* GetParentZone() const { return m_pParentZone; }
    // True from the removal request until the entity is destroyed at the end of the frame.
    bool IsBeingRemoved() const { return m_bBeingRemoved; }
    // VisEntityManager::RemoveEntity(this): deferred to the frame's end when called in a frame.
    void Remove();

private:
    friend class VisEntityManager;
    friend class VisZoneResource_cl;

    std::string m_sModelFile;
    uint32_t m_iVisibleBitmask = VISIBLE_ALL;
    float m_vScaling[3] = {1, 1, 1};
    bool m_bThink = true;
    bool m_bBeingRemoved = false;
    VisZoneResource_cl* m_pParentZone = nullptr;
};
