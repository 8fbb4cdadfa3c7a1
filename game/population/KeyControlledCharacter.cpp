#include "game/population/KeyControlledCharacter.h"

#include "game/population/AIController.h"

V_IMPLEMENT_TYPE(KeyControlledCharacter, AnimatedCharacter_cl)

KeyControlledCharacter::KeyControlledCharacter() : AnimatedCharacter_cl(nullptr) {}

KeyControlledCharacter::~KeyControlledCharacter() = default;
