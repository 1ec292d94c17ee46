#pragma once
// What a ship's manoeuvre planning asks of its weapons and of the torpedoes in the water: the
// weapon group of a kind, its ready torpedoes, the shots a group needs against a unit, how many
// running torpedoes already threaten a unit, and a weapon reach scaled by the tuning's accuracy.
#include <cstdint>
#include <vector>

class MGun;
class MShipGlobals;
class MVehicle;
class SEntity;

// The unit's weapons of the gun function (7: torpedoes), or null when it has none.
const std::vector<MGun*>* GetWeaponGroup(const MVehicle& unit, int32_t kind);
// The loaded barrels of the unit's torpedo weapons that are not destroyed.
int32_t ReadyTorpedoes(const MVehicle& unit);
// The hits of the group's shell that destroy the unit after the damage: 0 when it is destroyed, the
// group is missing or nothing remains; the largest float when the shell cannot get through.
float ShotsToDestroy(const MVehicle& unit, const std::vector<MGun*>* group, float damage);
// A running torpedo threatens the unit when its course ahead passes within the unit's half length
// (at least 25).
bool TorpedoThreatens(SEntity& torpedo, SEntity& unit);
// The running torpedoes of the shooter that threaten the unit.
int32_t CountProjectilesAt(const SEntity& shooter, SEntity& unit);
// The running torpedoes of every other unit that threaten this one.
int32_t CountIncomingProjectiles(SEntity& unit);
// base times the tuning's hit accuracy of the weapon kind against a target of the length, looked
// up at the modifier (kinds without an accuracy table give base).
float AccuracyFactor(const MShipGlobals& globals, int32_t kind, float length, float base, float modifier);
