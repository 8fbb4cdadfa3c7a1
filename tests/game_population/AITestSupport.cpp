/*
 * Implements the type records by which SpawnCar creates the test cars.
 */
#include "AITestSupport.h"

V_IMPLEMENT_TYPE(AITestCar, VisBaseEntity_cl)
V_IMPLEMENT_TYPE(AITestStreetCar, AITestCar)
