// An item kept on a bone of another entity: a character's cup, bag, umbrella or lamp in his
// hand, the player's sunglasses on his head. Each think it takes the bone's place and turn in the
// world, with its own turn and offset against the bone, and the parent's visibility.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"
#include "engine/core/VisEntityHandle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

class BoneAttachedEntity : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(BoneAttachedEntity)

public:
    // Follows the parent's bone of that name, turned and moved against it; detached first when
    // it was attached. False without a parent or a name. A bone the parent's model lacks leaves
    // the item at the parent's origin.
    virtual bool Attach(VisBaseEntity_cl* pParent, const char* szBone, const glm::quat& rotation,
                        const glm::vec4& offset);
    // 1 when it was attached (the parent is forgotten), else 0.
    virtual int Detach();
    void ThinkFunction() override;
    // Euler angles in degrees (yaw, pitch, roll, as scene objects take them) as the turn Attach takes.
    static glm::quat RotationOf(const float euler[3]);

    bool m_bAttached = false;
    int m_iBone = -1;
    glm::quat m_qRotation{1.0f, 0.0f, 0.0f, 0.0f}; // against the bone
    glm::vec4 m_vOffset{0.0f, 0.0f, 0.0f, 1.0f};   // in the bone's frame
    VisEntityHandle m_pParent;

private:
    void PlaceOnBone();
};
