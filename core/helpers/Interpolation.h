#pragma once
// Small numeric helpers shared across the game: a clamped linear map, a 2D inverse length and the
// wrap of an angle into (-pi, pi].
#include "core/math/Scalar.h"

// Maps x from [x0, x1] onto [y0, y1] and clamps to the range between y0 and y1; y0 when x1 == x0.
float LerpClamped(float x0, float y0, float x1, float y1, float x);
// 1 / sqrt(x^2 + y^2); 0 for the zero vector.
float Vec2InvLength(float x, float y);
// Wraps the angle (radians) into (-pi, pi] in place.
void WrapAngleSigned(float& angle);
