#include "game/population/CharacterAIController.h"

#include "game/population/AnimatedCharacter_cl.h"

namespace {

constexpr float PEDESTRIAN_FAR_SENSING = 300.0f;
constexpr float PEDESTRIAN_NEAR_SENSING = 150.0f;

} // namespace

CharacterAIController::CharacterAIController() : AIController(TAG_CHARACTER)
{
    m_iSecondTag = TAG_PEDESTRIAN;
    m_fFarDistance = PEDESTRIAN_FAR_SENSING;
    m_fNearDistance = PEDESTRIAN_NEAR_SENSING;
}

void CharacterAIController::Update(const float*, const float*)
{
    m_iMotion = MOTION_STAND;
    m_iAction = ACTION_IDLE;
    m_fSteering = 0.0f;
}

bool CharacterAIController::IsIgnorableObstacle(const VisBaseEntity_cl* pEntity) const
{
    return !pEntity || pEntity == m_pCharacter || pEntity->IsOfType(&AnimatedCharacter_cl::s_Type);
}
