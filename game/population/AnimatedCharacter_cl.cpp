#include "game/population/AnimatedCharacter_cl.h"

#include "engine/base/VTypeVariables.h"
#include "engine/core/VisMath_cl.h"
#include "game/population/AIController.h"

V_IMPLEMENT_TYPE(AnimatedCharacter_cl, VisBaseEntity_cl)

V_BEGIN_VARTABLE(AnimatedCharacter_cl)
V_VARIABLE(m_szModelName, "", "The model's path without extension")
V_END_VARTABLE(AnimatedCharacter_cl)

AnimatedCharacter_cl::AnimatedCharacter_cl()
    : AnimatedCharacter_cl(std::make_unique<AIController>(AIController::TAG_CHARACTER))
{
}

AnimatedCharacter_cl::AnimatedCharacter_cl(std::unique_ptr<AIController> pController)
    : m_pAIController(std::move(pController))
{
}

AnimatedCharacter_cl::~AnimatedCharacter_cl() = default;

void AnimatedCharacter_cl::SetPositionAndDirection(const float direction[3], const float position[3])
{
    SetPosition(position);
    m_Physics.SetPosition(position);
    static const float up[3] = {0, 0, 1};
    VisMatrix3x3 rotation;
    if (VisMath_cl::LookAlong(direction, up, rotation))
        SetRotationMatrix(rotation);
}
