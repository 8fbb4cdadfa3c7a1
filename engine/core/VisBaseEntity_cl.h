// The base of every entity in the scene: created by class name through VisEntityManager, with a
// model file, a visible bit mask, scaling and a think function the engine calls once per frame
// while thinking is on. Game entity classes derive from it and register with V_IMPLEMENT_TYPE.
#pragma once

#include "engine/base/VRefCounter.h"
#include "engine/core/VColorRef.h"
#include "engine/core/VisObject3D_cl.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

class VisAnimConfig_cl;
class VisModel_cl;
class VisSurface_cl;
class VisZoneResource_cl;

class VisBaseEntity_cl : public VisObject3D_cl
{
    V_DECLARE_TYPE(VisBaseEntity_cl)

public:
    static constexpr uint32_t VISIBLE_ALL = 0xFFFFFFFFu;

    VisBaseEntity_cl();
    ~VisBaseEntity_cl() override;

    // After creation, once position, model and property string are set.
    virtual void InitFunction() {}
    // Before the entity is destroyed, with its components still attached.
    virtual void DeInitFunction() {}
    // Once per frame, after the scene update, while the think status is on.
    virtual void ThinkFunction() {}
    // A message sent to the entity; the meaning of the id and the two parameters is the
    // sender's and the receiver's. The base ignores every message.
    virtual void MessageFunction(int iID, intptr_t iParamA, intptr_t iParamB);
    // The entity's own record: unique id, key, position, orientation, visible mask, model file.
    void Serialize(VArchive& ar) override;

    // The scene's "UniqueID" of the shape, else one the entity manager assigned at creation;
    // never 0 for an entity the manager created.
    uint64_t GetUniqueID() const { return m_iUniqueID; }
    void SetUniqueID(uint64_t iID) { m_iUniqueID = iID; }

    void SetThinkFunctionStatus(bool bThink) { m_bThink = bThink; }
    bool GetThinkFunctionStatus() const { return m_bThink; }

    // Changing the file drops the model loaded from the old one.
    void SetModelFile(const char* szFile);
    const char* GetModelFile() const { return m_sModelFile.c_str(); }
    bool HasModel() const { return !m_sModelFile.empty(); }
    // The model file's model, loaded on the first call (the placeholder when the file does not
    // load); null when the entity has no model file.
    VisModel_cl* GetMesh() const;
    // The model's surfaces in the model's order, as this entity's own copies made on the first
    // call, so a texture or render mode set on one entity's glass leaves other entities of the
    // same model alone. Empty without a model; a new model file drops them.
    const std::vector<VSmartPtr<VisSurface_cl>>& GetSurfaces() const;

    // The controls that pose the model's nodes (null: the model at rest); advanced every frame.
    void SetAnimConfig(VisAnimConfig_cl* pConfig);
    VisAnimConfig_cl* GetAnimConfig() const;
    // A node of the model as a bone (its index from VisModel_cl::FindNode): its place and turn in
    // the world, posed as the frame's animation left it (at rest without one), under the entity's
    // position, rotation and scaling. False, leaving both, for a node the model does not have.
    bool GetBoneWorldTransform(int iBone, glm::vec3& position, glm::quat& rotation) const;

    void SetVisibleBitmask(uint32_t iMask) { m_iVisibleBitmask = iMask; }
    uint32_t GetVisibleBitmask() const { return m_iVisibleBitmask; }

    void SetScaling(const float scaling[3]);
    const float* GetScaling() const { return m_vScaling; }

    // Lighting and drawing state that only a renderer shows; headless it is kept as set.
    void SetCastShadows(bool bCast) { m_bCastShadows = bCast; }
    bool GetCastShadows() const { return m_bCastShadows; }
    void SetLightInfluenceBitMask(uint32_t iMask) { m_iLightInfluenceBitMask = iMask; }
    uint32_t GetLightInfluenceBitMask() const { return m_iLightInfluenceBitMask; }
    void SetFarClipDistance(float fDistance) { m_fFarClipDistance = fDistance; }
    float GetFarClipDistance() const { return m_fFarClipDistance; }
    void SetAmbientColor(VColorRef color) { m_AmbientColor = color; }
    VColorRef GetAmbientColor() const { return m_AmbientColor; }
    // Drawn after the rest of the scene, over whatever stands in front of it (markers).
    void SetAlwaysInForeGround(bool bForeground) { m_bAlwaysInForeground = bForeground; }
    bool IsAlwaysInForeGround() const { return m_bAlwaysInForeground; }
    // Where the light grid is sampled for the entity, relative to its position.
    void SetRelativeLightGridSamplePos(const float offset[3]);
    const float* GetRelativeLightGridSamplePos() const { return m_vLightGridSampleOffset; }

    // The zone whose load created the entity; null for the scene's global entities and for
    // entities the game creates.
    VisZoneResource_cl* GetParentZone() const { return m_pParentZone; }
    // True from the removal request until the entity is destroyed at the end of the frame.
    bool IsBeingRemoved() const { return m_bBeingRemoved; }
    // VisEntityManager::RemoveEntity(this): deferred to the frame's end when called in a frame.
    void Remove();

private:
    friend class VisEntityHandle;
    friend class VisEntityManager;
    friend class VisZoneResource_cl;

    std::string m_sModelFile;
    mutable VSmartPtr<VisModel_cl> m_spMesh;
    mutable std::vector<VSmartPtr<VisSurface_cl>> m_surfaces;
    mutable bool m_bSurfacesMade = false;
    VSmartPtr<VisAnimConfig_cl> m_spAnimConfig;
    uint32_t m_iVisibleBitmask = VISIBLE_ALL;
    float m_vScaling[3] = {1, 1, 1};
    bool m_bCastShadows = false;
    bool m_bAlwaysInForeground = false;
    uint32_t m_iLightInfluenceBitMask = VISIBLE_ALL;
    float m_fFarClipDistance = 0.0f; // 0: no far clip of its own
    VColorRef m_AmbientColor = VColorRef(0, 0, 0, 255);
    float m_vLightGridSampleOffset[3] = {0, 0, 0};
    uint64_t m_iUniqueID = 0;
    bool m_bThink = true;
    bool m_bBeingRemoved = false;
    VisZoneResource_cl* m_pParentZone = nullptr;
    // Where the entity manager holds it, for VisEntityHandle; -1 for an entity it does not hold.
    int m_iEntitySlot = -1;
    uint32_t m_iSpawnCount = 0;
};
