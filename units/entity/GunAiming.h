#pragma once
// The aiming helpers of a unit's gun control: the point a gun aims at along the player's aiming
// ray, the lead point of an anti-aircraft gun, the low ballistic trajectory to a point and the
// angles of a point in the unit's frame.
#include "core/math/Vector3.h"

class MGun;
class MVehicle;
class SEntity;

// Beyond every shell's reach: where a level or rising ray without a hit aims.
inline constexpr float kFarAimDistance = 20000.0f;

// The aim point of the mount along the ray from origin in direction dir (a unit vector): the
// first thing the ray meets within the shell's reach, else 20000 m away along the horizontal (a
// level or rising ray) or the water (a falling ray). Every coordinate is finite.
void ComputeAimPoint(MVehicle& unit, const cVector3& origin, const cVector3& dir, cVector3& out, const MGun& mount);
// The aim point of an anti-aircraft mount: the lead point on the target when there is one, else a
// point on the ray within the shell's range.
void ComputeAirAimPoint(MVehicle& unit, const MGun& mount, const cVector3& origin, float heading, float pitch,
                        SEntity* target, cVector3& out);
// The low trajectory from the mount position G to the point P at muzzle velocity v, as yaw and
// pitch in the unit's frame. False, with a pitch of 45 degrees, when the point is out of reach;
// also for a velocity that is not positive or a point straight above or below (no trajectory).
bool SolveBallistic(MVehicle& unit, const cVector3& P, const cVector3& G, float v, float& pitch, float& yaw);
// The yaw and pitch of the point seen from the mount, in the unit's frame.
void AnglesInMountFrame(MVehicle& unit, const MGun& mount, const cVector3& P, float& yaw, float& pitch);
// The lead on what the aiming ray struck: a mount firing its first shell slot aims where the
// struck point will be when the shell arrives, the point keeping its place on the entity (a struck
// weapon mount stands for the entity it carries) while the entity moves on to its predicted
// position (a ship carries it round its turn); relative to the firer when the gun class adds the
// firer's speed. Unchanged without an entity, a shell of positive speed or a finite result.
void LeadStruckPoint(MVehicle& unit, const MGun& mount, SEntity* struck, cVector3& point);
