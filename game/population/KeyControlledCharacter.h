// The player on foot: an animated character without an AI controller, walked by the player's
// keys. The entity loader makes it from the player's spawn message.
#pragma once

#include "game/population/AnimatedCharacter_cl.h"

class KeyControlledCharacter : public AnimatedCharacter_cl
{
    V_DECLARE_TYPE(KeyControlledCharacter)

public:
    KeyControlledCharacter();
    ~KeyControlledCharacter() override;
};
