#pragma once
// Conversions between the physics library's transforms and the engine's 4x4 matrices (both row
// vectors, translation in the fourth row), and between rotations and yaw, pitch and roll.
#include "core/math/Matrix4.h"
#include "physics/Matrix.h"

#include <cstdint>

namespace Dyn {

class Body;

// Rows (r0, 0), (r1, 0), (r2, 0), (t, 1).
cMatrix4 ToMatrix44(const Matrix34& transform);
// The first three values of each row; the fourth column is ignored.
Matrix34 FromMatrix44(const cMatrix4& matrix);
// out[i] = ToMatrix44 of bodies[i]'s transform.
void BodiesToMatrices44(int32_t count, cMatrix4* out, const Body* const* bodies);

// Roll about z first, then pitch about x, then yaw about y (row vectors).
Matrix33 FromYawPitchRoll(float pitch, float yaw, float roll);
// The inverse away from the poles; at a pole (|cos pitch| <= 0.0001) roll is 0 and folds into yaw.
void ToYawPitchRoll(const Matrix33& m, float& pitch, float& yaw, float& roll);

} // namespace Dyn
