#pragma once
// Small scalar and rotation helpers of the entity layer, shared by cameras, planes and the scene
// loader. Angles are radians; matrices are row-vector cMatrix4s whose rows 0, 1 and 2 are the
// right, up and forward axes.
//
// The three angles here are pitch, heading and bank in the order the scene files store them: a
// positive pitch lowers the forward row (its y is -sin(pitch)), the heading turns forward from +z
// toward +x and the bank rolls the up row toward +x. MatrixFromEulerAngles builds the rotation
// and MatrixToEulerAngles reads the same three angles back.
#include "core/math/Matrix4.h"

// Moves value toward target by step, landing exactly on target when step exceeds the distance.
// Returns the distance before the move.
float ApproachFloat(float& value, float target, float step);

// The arc sine, with arguments beyond [-1, 1] giving -pi/2 or pi/2 instead of NaN.
float SafeAsin(float x);

// The three angles of the upper 3 x 3 block of m (its rows are normalised first). Looking
// straight up or down the bank is taken as 0 and the heading is read from the right and up rows.
void MatrixToEulerAngles(const cMatrix4& m, float& pitch, float& heading, float& bank);

// Writes the rotation of the three angles into the upper 3 x 3 block of m; the fourth row and
// column are left alone. With pitch and bank 0 it is a pure heading rotation.
void MatrixFromEulerAngles(cMatrix4& m, float pitch, float heading, float bank);
