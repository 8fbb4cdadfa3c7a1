// A newspaper stand.
#pragma once

#include "game/gameplay/GameplayComponent.h"

// Adds no fields; having an owner is what puts it among the manager's newspapers.
class NewsPaperComponent : public GameplayComponent<NewsPaperComponent, &ComponentManager::m_NewsPapers>
{
    V_DECLARE_TYPE(NewsPaperComponent)

public:
    NewsPaperComponent();

protected:
    ~NewsPaperComponent() override;
};
