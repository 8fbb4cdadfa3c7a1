#include "game/population/AIController.h"

void AIController::Start(PathPoint*, const int*, void*, VisBaseEntity_cl*) {}

void AIController::Update(const float*, float, float, const float*) {}
