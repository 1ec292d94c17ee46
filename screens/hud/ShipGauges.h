#pragma once
// The readings of the ship and submarine HUDs as plain numbers: the angles of the telegraph stick,
// the rudder needle and the submarine's dials, the share shown by a damage circle, the repair
// priority's mark and the quarter and sixth steps in which the bridge sends its helm orders.
// Angles are in degrees.
#include <array>
#include <cstdint>

namespace ship_gauges {

// The engine order t (-0.5 half astern .. 1 full ahead) as the stick's angle: t x 135.
float TelegraphAngle(float engineOrder);
// The rudder needle's rotation: 360 at rest (orders within 0.05 of the middle), 360 - 27 at full
// port order (+1 after the negation) up to 360 + 27.
float RudderNeedleRotation(float rudderOrder);
// numerator / denominator; a zero denominator reads full while anything remains, else empty.
float DamageFraction(float numerator, float denominator);
// The highlighted mark (0 to 3) of a repair priority, -1 for none (hull); an unknown priority
// keeps the previous mark.
int32_t PriorityMark(int32_t priority, int32_t previous);
// The bridge's steps: engine orders in quarters, rudder orders in sixths.
float QuantiseEngine(float order);
float QuantiseRudder(float order);
// The depth dial: the angle of a (fractional) depth level, 0 surface -25.5 .. 3 deep +13.5.
float DepthDialAngle(float level);
// The fractional depth level of a height between the four level heights (each deeper one lower).
float DepthLevelAt(float height, const std::array<float, 4>& levels);
// The air needle: +42 empty .. -42 full.
float AirNeedleAngle(float air);

} // namespace ship_gauges
