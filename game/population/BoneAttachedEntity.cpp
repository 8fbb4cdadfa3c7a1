/*
 * Keeps an entity placed on one bone of another. Attaching resolves the bone's name to an index
 * once and stores the turn and offset; after that each think works out the world pose again from
 * the parent's current bone. Placing does nothing once the item is detached or the parent's handle
 * yields none.
 */
#include "game/population/BoneAttachedEntity.h"

#include "engine/core/VisMath_cl.h"
#include "engine/core/VisModel_cl.h"

V_IMPLEMENT_TYPE(BoneAttachedEntity, VisBaseEntity_cl)

bool BoneAttachedEntity::Attach(VisBaseEntity_cl* pParent, const char* szBone, const glm::quat& rotation,
                                const glm::vec4& offset)
{
    if (m_bAttached)
        Detach();
    if (!pParent || !szBone)
        return false;
    const VisModel_cl* pModel = pParent->GetMesh();
    m_iBone = pModel ? pModel->FindNode(szBone) : -1;
    m_qRotation = rotation;
    m_vOffset = offset;
    m_pParent = pParent;
    m_bAttached = true;
    PlaceOnBone();
    return true;
}

int BoneAttachedEntity::Detach()
{
    if (!m_bAttached)
        return 0;
    m_bAttached = false;
    m_pParent.Reset();
    return 1;
}

glm::quat BoneAttachedEntity::RotationOf(const float euler[3])
{
    const VisMatrix3x3 rotation = VisMath_cl::EulerToMatrix(euler);
    glm::mat3 turn(1.0f);
    // glm indexes the column first and VisMatrix3x3 the row, hence the swapped indices;
    // PlaceOnBone swaps them back the same way.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            turn[column][row] = rotation.m[row][column];
    return glm::quat_cast(turn);
}

void BoneAttachedEntity::ThinkFunction()
{
    PlaceOnBone();
}

void BoneAttachedEntity::PlaceOnBone()
{
    const VisBaseEntity_cl* pParent = m_pParent.Get();
    if (!m_bAttached || !pParent)
        return;
    glm::vec3 bonePosition(pParent->GetPosition()[0], pParent->GetPosition()[1], pParent->GetPosition()[2]);
    glm::quat boneRotation(1.0f, 0.0f, 0.0f, 0.0f);
    pParent->GetBoneWorldTransform(m_iBone, bonePosition, boneRotation);
    // The item's own turn applies first, then the bone's. The offset is turned by the bone alone,
    // so changing m_qRotation spins the item without moving its origin.
    const glm::mat3 turn = glm::mat3_cast(boneRotation * m_qRotation);
    const glm::vec3 position = bonePosition + boneRotation * glm::vec3(m_vOffset);
    VisMatrix3x3 rotation;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.m[row][column] = turn[column][row];
    const float at[3] = {position.x, position.y, position.z};
    SetPositionAndRotation(at, rotation);
    SetVisibleBitmask(pParent->GetVisibleBitmask());
}
