/*
 * Registers the type; its behaviour comes from the component template.
 */
#include "game/gameplay/NewsPaperComponent.h"

V_IMPLEMENT_TYPE(NewsPaperComponent, IVObjectComponent)

NewsPaperComponent::NewsPaperComponent() = default;
NewsPaperComponent::~NewsPaperComponent() = default;
