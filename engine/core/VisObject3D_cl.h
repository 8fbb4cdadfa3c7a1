// A positioned scene object: world position, rotation matrix (columns forward, side, up; z up),
// object key, and a parent it follows. Attaching and detaching keep the world transform, so an
// object never jumps; moving a parent moves its children. The scene owns these objects.
#pragma once

#include "engine/core/VisMatrix3x3.h"
#include "engine/core/VisTypedEngineObject_cl.h"

#include <string>
#include <vector>

class VisObject3D_cl : public VisTypedEngineObject_cl
{
    V_DECLARE_TYPE(VisObject3D_cl)

public:
    VisObject3D_cl();
    // Leaves its parent and lets its children go, each keeping its world transform.
    ~VisObject3D_cl() override;

    void SetPosition(float x, float y, float z);
    void SetPosition(const float position[3]) { SetPosition(position[0], position[1], position[2]); }
    const float* GetPosition() const { return m_vPosition; }
    void GetPosition(float position[3]) const;

    void SetRotationMatrix(const VisMatrix3x3& rotation);
    // Both at once, the children carried along in one walk: what follows a body every frame.
    void SetPositionAndRotation(const float position[3], const VisMatrix3x3& rotation);
    const VisMatrix3x3& GetRotationMatrix() const { return m_mRotation; }
    // Degrees: yaw about z, pitch about y, roll about x (VisMath_cl's convention).
    void SetOrientation(float fYaw, float fPitch, float fRoll);
    void SetOrientation(const float euler[3]) { SetOrientation(euler[0], euler[1], euler[2]); }
    void GetOrientation(float euler[3]) const;
    // The forward axis: the rotation's first column.
    void GetDirection(float direction[3]) const { m_mRotation.GetColumn(0, direction); }

    void SetObjectKey(const char* szKey) { m_sObjectKey = szKey ? szKey : ""; }
    const char* GetObjectKey() const { return m_sObjectKey.c_str(); }
    bool HasObjectKey(const char* szKey, bool bIgnoreCase = false) const;

    // False (nothing changes) for null, itself, or one of its own descendants.
    bool AttachToParent(VisObject3D_cl* pParent);
    void DetachFromParent();
    VisObject3D_cl* GetParent() const { return m_pParent; }
    const std::vector<VisObject3D_cl*>& GetChildren() const { return m_children; }
    // Relative to the parent's position and axes; the world transform when there is no parent.
    const float* GetLocalPosition() const { return m_vLocalPosition; }
    const VisMatrix3x3& GetLocalRotationMatrix() const { return m_mLocalRotation; }
    // Degrees, as SetOrientation, relative to the parent's axes; the world rotation without one.
    void SetLocalOrientation(const float euler[3]);
    void GetLocalOrientation(float euler[3]) const;

private:
    bool IsAncestorOrSelf(const VisObject3D_cl* pObject) const;
    void UpdateLocalFromWorld();
    void UpdateWorldFromParent();
    void UpdateChildren();

    float m_vPosition[3] = {0, 0, 0};
    VisMatrix3x3 m_mRotation;
    float m_vLocalPosition[3] = {0, 0, 0};
    VisMatrix3x3 m_mLocalRotation;
    std::string m_sObjectKey;
    VisObject3D_cl* m_pParent = nullptr;
    std::vector<VisObject3D_cl*> m_children;
};
