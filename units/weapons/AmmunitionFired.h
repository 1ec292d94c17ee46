#pragma once
// The record of what a unit's weapons fired, which scripts ask by ammunition type ("HasFired").
#include <cstdint>

class SEntity;

// A weapon of the unit fired a projectile of the ammunition type (0-19, as projectile classes
// number them) now. A plane's shot is noted for its squadron too: scripts ask the squadron.
void NoteAmmunitionFired(SEntity* unit, int32_t ammunitionType);
// Whether the unit fired the ammunition type within the last seconds of game time.
bool HasFiredAmmunition(const SEntity* unit, int32_t ammunitionType, float seconds);
