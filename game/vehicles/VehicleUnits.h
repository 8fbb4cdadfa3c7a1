// The road vehicles' own conversions, beside the engine's lengths and speeds (VUnits): the
// definition files' angles are degrees, wheel and engine speeds revolutions per minute.
#pragma once

namespace VehicleUnits {

constexpr float RADIANS_PER_SECOND_TO_RPM = 9.549296f;
constexpr float DEGREES_TO_RADIANS = 6.2831853f / 360.0f;
// The speedometer's reading of a speed in metres per second.
constexpr float MS_TO_SPEEDOMETER = 2.1936023f;

} // namespace VehicleUnits
