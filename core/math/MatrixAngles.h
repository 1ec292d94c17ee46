#pragma once
// Angle conversions of the scene's animators and skinned objects (row-vector convention of
// Matrix4.h).
#include "core/math/Matrix4.h"

// (yaw, pitch, roll) of the matrix's normalised first three rows such that
// RotationZ(roll) x RotationX(pitch) x RotationY(yaw) rebuilds the rotation (the inverse of
// MatrixScaleRotateTranslate's rotation).
cVector3 MatrixToYawPitchRoll(const cMatrix4& m);
// The general inverse of RotationZ(bank) x RotationX(pitch) x RotationY(heading) translated to the
// position; angles = (heading, pitch, bank).
void InverseTransformFromAngles(cMatrix4& out, const cVector3& position, const cVector3& angles);
