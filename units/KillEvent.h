#pragma once
// The kill event of a destroyed unit, raised with the last attacker and that attacker's player
// slot as the unit's damage record (its network part) keeps them.
class SEntity;

// Nothing without a warning manager or while the scene is torn down; a unit without a damage record, or one never hit by a unit,
// reports no attacker and slot -1.
void RaiseKillEvent(SEntity* unit);
