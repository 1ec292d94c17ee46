#pragma once
// A line drawn over the picture between two points in screen units (0 to 1 across and down),
// through the renderer's screen lines: both points move by half a unit to the renderer's centred
// space, and both ends take the colour.
#include "core/helpers/PackedColor.h"
#include "core/math/Vector2.h"

void DrawScreenLine(const cVector2& from, const cVector2& to, const cFloatColor& colour);
