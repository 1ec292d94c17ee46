#pragma once
// What the gunner bots share about their gun and their target: the shell the gun fires now, the
// frame the turret angles are measured in, the fire-arc test and the point of the target to aim at.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

class MBulletClass;
class MGun;
class SEntity;

// The projectile class of the gun's current fire mode (mode 0 before one is chosen), or null.
const MBulletClass* CurrentShell(const MGun* gun);
// The inverse world matrix of the gun's owner unit (identity without one): turret angles are
// measured in the owner's frame.
cMatrix4 OwnerInverse(const MGun* gun);
// The direction from the gun to the entity lies inside the turret's fire arc (true for a gun that
// does not turn or has no platform).
bool TurretCanAimAt(MGun* gun, SEntity* entity);
// Where the turret turns about: its model's root node, which sits at the mount on the owner's
// model; a gun without a model turns about its own position.
cVector3 TurretPosition(MGun* gun);

// Where the gun's shell meets the target (the host's own velocity added when the gun's class gives
// it to the shell), how far that is, and the turret angles to it in the owner's frame: the shell
// leaves from the gun, the angles are the turret's.
struct sInterceptAim {
    cVector3 point;
    float distance = 0.0f;
    float pitch = 0.0f;
    float heading = 0.0f;
};
sInterceptAim AimAtIntercept(MGun* gun, SEntity* host, SEntity& target, const MBulletClass* shell);

// A point of the target in its own frame to aim at. A ship answers with its own choice: with the
// section chance one of its working engine room, magazine and fuel tank by the three weights, else
// a point of its hull (`scale` as fractions of the half sizes about `offset`). Any other vehicle
// with a class gives a random point of its body (its box scaled by `scale` about the origin) plus
// `offset`; anything else the origin plus `offset`.
cVector3 ChooseAimPoint(SEntity& target, const cVector3& scale, const cVector3& offset, float sectionChance,
                        float engineRoomWeight, float magazineWeight, float fuelTankWeight);
