#pragma once
// What the HUD hears of the fighting: a hit that a shot of the player's unit scored, and every
// unit destroyed (for the message line). The units report here; the in-game view, which sits above
// them, registers the receivers while it exists.
class SEntity;

using PlayerShotHitHook = void (*)(SEntity* target, bool killed);
using UnitDestroyedHook = void (*)(SEntity* unit, SEntity* lastAttacker);

// Register the receivers (null when they go).
void SetPlayerShotHitHook(PlayerShotHitHook hook);
void SetUnitDestroyedHook(UnitDestroyedHook hook);
// A shot fired by shooter hit target (killed: the hit destroyed it); heard only when the shooter
// is the player's own unit.
void ReportShotHit(SEntity* shooter, SEntity* target, bool killed);
// The unit was destroyed by harm, last hit by lastAttacker (may be null); a kill by the player's
// unit is also reported as the player's hit. A unit removed otherwise is not reported.
void ReportUnitDestroyed(SEntity* unit, SEntity* lastAttacker);
