// A walking human of the world: the pedestrians (this class), the passengers and the player on
// foot derive from it. It has a physics capsule and, for the AI's characters, the controller it
// makes for itself at construction. Created by class name from a spawn message or a scene.
#pragma once

#include "engine/core/VisBaseEntity_cl.h"
#include "game/population/CharacterPhysicsController.h"

#include <memory>
#include <string>

class AIController;

class AnimatedCharacter_cl : public VisBaseEntity_cl
{
    V_DECLARE_TYPE(AnimatedCharacter_cl)
    V_DECLARE_VARTABLE

public:
    // A pedestrian, with a character controller.
    AnimatedCharacter_cl();
    ~AnimatedCharacter_cl() override;

    // Places the entity and its physics capsule; a direction of length 0 keeps the facing.
    void SetPositionAndDirection(const float direction[3], const float position[3]);

    // Null for the player's character.
    AIController* GetAIController() const { return m_pAIController.get(); }
    CharacterPhysicsController& GetPhysics() { return m_Physics; }

    std::string m_szModelName; // the model's path without extension

protected:
    explicit AnimatedCharacter_cl(std::unique_ptr<AIController> pController);

private:
    std::unique_ptr<AIController> m_pAIController;
    CharacterPhysicsController m_Physics;
};
