/*
 * Keeps a scene object's transform in two forms, world and relative to its parent, in step across
 * a tree of objects. A setter writes the world form, derives the local one from it, then walks
 * down the tree, where each child keeps its local form and recomputes its world form. Parent and
 * child hold plain pointers to each other, so attaching, detaching and destruction change both
 * ends together.
 */
#include "engine/core/VisObject3D_cl.h"

#include "engine/base/VStringUtil.h"
#include "engine/core/VisMath_cl.h"
#include "engine/core/VisionSceneManager_cl.h"

#include <cstring>

V_IMPLEMENT_TYPE(VisObject3D_cl, VisTypedEngineObject_cl)

VisObject3D_cl::VisObject3D_cl() = default;

VisObject3D_cl::~VisObject3D_cl()
{
    DetachFromParent();
    // Each detach erases the child from this list, so the loop ends, and taking the last one
    // avoids iterating over a list that is shrinking.
    while (!m_children.empty())
        m_children.back()->DetachFromParent();
    // The streaming must never follow an object that is gone.
    VisionSceneManager_cl::ForgetStreamingReference(this);
}

void VisObject3D_cl::SetPosition(float x, float y, float z)
{
    m_vPosition[0] = x;
    m_vPosition[1] = y;
    m_vPosition[2] = z;
    UpdateLocalFromWorld();
    UpdateChildren();
}

void VisObject3D_cl::GetPosition(float position[3]) const
{
    std::memcpy(position, m_vPosition, sizeof(m_vPosition));
}

void VisObject3D_cl::SetRotationMatrix(const VisMatrix3x3& rotation)
{
    m_mRotation = rotation;
    UpdateLocalFromWorld();
    UpdateChildren();
}

void VisObject3D_cl::SetPositionAndRotation(const float position[3], const VisMatrix3x3& rotation)
{
    std::memcpy(m_vPosition, position, sizeof(m_vPosition));
    m_mRotation = rotation;
    UpdateLocalFromWorld();
    UpdateChildren();
}

void VisObject3D_cl::SetOrientation(float fYaw, float fPitch, float fRoll)
{
    SetRotationMatrix(VisMath_cl::EulerToMatrix(fYaw, fPitch, fRoll));
}

void VisObject3D_cl::GetOrientation(float euler[3]) const
{
    VisMath_cl::MatrixToEuler(m_mRotation, euler);
}

void VisObject3D_cl::SetLocalOrientation(const float euler[3])
{
    const VisMatrix3x3 local = VisMath_cl::EulerToMatrix(euler);
    // Composed to a world rotation first, because the setter takes world values and derives the
    // local rotation back from them.
    SetRotationMatrix(m_pParent ? m_pParent->m_mRotation * local : local);
}

void VisObject3D_cl::GetLocalOrientation(float euler[3]) const
{
    VisMath_cl::MatrixToEuler(m_mLocalRotation, euler);
}

bool VisObject3D_cl::HasObjectKey(const char* szKey, bool bIgnoreCase) const
{
    if (!szKey)
        return false;
    return bIgnoreCase ? VStringUtil::EqualsNoCase(m_sObjectKey, szKey) : m_sObjectKey == szKey;
}

bool VisObject3D_cl::AttachToParent(VisObject3D_cl* pParent)
{
    // Tested before the old parent is left, so a refused call keeps the existing attachment.
    if (!pParent || pParent->IsAncestorOrSelf(this))
        return false;
    DetachFromParent();
    m_pParent = pParent;
    pParent->m_children.push_back(this);
    // The world transform has not changed, so the children need no update.
    UpdateLocalFromWorld();
    return true;
}

void VisObject3D_cl::DetachFromParent()
{
    if (!m_pParent)
        return;
    std::erase(m_pParent->m_children, this);
    m_pParent = nullptr;
    UpdateLocalFromWorld();
}

bool VisObject3D_cl::IsAncestorOrSelf(const VisObject3D_cl* pObject) const
{
    // True when pObject is this object or one of its parents: attaching would close a loop.
    for (const VisObject3D_cl* p = this; p; p = p->m_pParent)
        if (p == pObject)
            return true;
    return false;
}

void VisObject3D_cl::UpdateLocalFromWorld()
{
    if (!m_pParent) {
        std::memcpy(m_vLocalPosition, m_vPosition, sizeof(m_vPosition));
        m_mLocalRotation = m_mRotation;
        return;
    }
    // World offset turned into the parent's axes: with the parent at (10, 0, 0) facing along +y
    // and this object at (10, 5, 0), the offset (0, 5, 0) becomes the local position (5, 0, 0).
    const VisMatrix3x3 toParent = m_pParent->m_mRotation.Inverted();
    float offset[3];
    for (int i = 0; i < 3; ++i)
        offset[i] = m_vPosition[i] - m_pParent->m_vPosition[i];
    toParent.Transform(offset, m_vLocalPosition);
    m_mLocalRotation = toParent * m_mRotation;
}

// Needs a parent whose world transform is already final. The local transform is only read, so
// rounding does not build up in it however often the parent moves.
void VisObject3D_cl::UpdateWorldFromParent()
{
    float offset[3];
    m_pParent->m_mRotation.Transform(m_vLocalPosition, offset);
    for (int i = 0; i < 3; ++i)
        m_vPosition[i] = m_pParent->m_vPosition[i] + offset[i];
    m_mRotation = m_pParent->m_mRotation * m_mLocalRotation;
    UpdateChildren();
}

void VisObject3D_cl::UpdateChildren()
{
    for (VisObject3D_cl* pChild : m_children)
        pChild->UpdateWorldFromParent();
}
