#include "game/population/VehicleAIController.h"

void VehicleAIController::Attach(VehicleBase*, PathPoint*, const int*, void*, const bool*) {}

void VehicleAIController::Update(const float*, float, float, const float*) {}
