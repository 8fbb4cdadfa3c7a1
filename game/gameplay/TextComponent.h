// A coloured text written at an entity's position.
#pragma once

#include "engine/core/VColorRef.h"
#include "game/gameplay/GameplayComponent.h"

#include <string>

// Holds a text and its colour for the component manager's m_Texts. The in-class defaults repeat
// those of the variable table in the .cpp file, so a changed default has to be changed in both
// places.
class TextComponent : public GameplayComponent<TextComponent, &ComponentManager::m_Texts>
{
    V_DECLARE_TYPE(TextComponent)
    V_DECLARE_VARTABLE

public:
    TextComponent();
    void ExchangeFields(VArchive& ar, uint8_t version);

    VColorRef TextColor{127, 255, 127, 255};
    std::string Text = "Object";

protected:
    ~TextComponent() override;
};
