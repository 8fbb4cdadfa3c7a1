// The road vehicles' own conversions, beside the engine's lengths and speeds (VUnits): wheel and
// engine speeds are revolutions per minute. The definition files' angles are degrees, which
// glm::radians turns into the physics' radians.
#pragma once

namespace VehicleUnits {

constexpr float RADIANS_PER_SECOND_TO_RPM = 9.549296f;
// The speedometer's reading of a speed in metres per second.
constexpr float MS_TO_SPEEDOMETER = 2.1936023f;

} // namespace VehicleUnits
