// The conversions of the road vehicles' units: engine lengths are centimetres, the game's speeds
// metres per second, the definition files' speeds km/h and angles degrees, wheel and engine
// speeds revolutions per minute.
#pragma once

namespace VehicleUnits {

constexpr float METRES_PER_UNIT = 0.01f;
constexpr float KMH_TO_MS = 0.2777778f;
constexpr float RADIANS_PER_SECOND_TO_RPM = 9.549296f;
constexpr float DEGREES_TO_RADIANS = 6.2831853f / 360.0f;
// The speedometer's reading of a speed in metres per second.
constexpr float MS_TO_SPEEDOMETER = 2.1936023f;

} // namespace VehicleUnits
