#pragma once
// Rotation and frame helpers of the unit cameras. Matrices are row-vector cMatrix4s (rows right,
// up, forward, position); "turning M by R" means M := R x M, so the rotation acts in world axes on
// the rows of M and the position row is kept.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

class SEntity;

// M := RotationX(angle) x M, M := RotationY(angle) x M and M := RotationZ(angle) x M.
void TurnX(cMatrix4& m, float angle);
void TurnY(cMatrix4& m, float angle);
void TurnZ(cMatrix4& m, float angle);

// The entity's forward row with its height taken out, normalised (zero when it points straight up
// or down).
cVector3 FlatForward(SEntity* entity);
// An upright frame looking along the flat forward: up is the world vertical; the position row is
// the origin.
cMatrix4 UprightFrame(const cVector3& flatForward);

// Normalises in place; a squared length at or below 1e-10 divides by 0.00001 instead (a zero
// vector stays zero).
void NormalizeInPlace(cVector3& v);
// The length, 0 for a squared length at or below 1e-10.
float LengthOf(const cVector3& v);

class WorldOperator;
class cWaterEnvironment;

// The world the camera is in, else the game's; null when neither exists.
WorldOperator* CameraWorld(const SEntity* camera);
// The game's water environment, or null.
cWaterEnvironment* CameraWater();
// Taken out of the game by a removal (queued or done).
bool IsRemovedEntity(const SEntity* entity);
