#pragma once
// The skill of the computer gunner that serves a gun's seat widens or narrows the gun's throw.
#include <cstdint>

class MGun;

// The throw multiplier for a shot of the projectile kind from the gun: the gunner bot of the seat
// that kind of shot belongs to (a plane's own guns: its pilot) while that seat is the computer's;
// 1 while a human holds the seat or the gun has no such gunner.
float GunnerThrowMul(const MGun& gun, int32_t projectileKind);
