#pragma once
// How far a new unit must stay from the units already in the world: horizontally and vertically
// from those of its own party and from everyone else's, plus the spacing of a group's formation.
// The squares are kept beside the distances because every free-place test compares against them.
#include "script/ScriptValue.h"

struct SpawnClearance {
    float ownHorizontal = 100.0f;
    float enemyHorizontal = 2000.0f;
    float ownVertical = 100.0f;
    float enemyVertical = 500.0f;
    float formationHorizontal = 0.0f;
    float ownHorizontalSquared = 10000.0f;
    float enemyHorizontalSquared = 4000000.0f;

    // A script's overrides: each of "ownHorizontal", "enemyHorizontal", "ownVertical",
    // "enemyVertical" and "formationHorizontal" present in the table replaces its distance and the
    // squares follow; a nil value leaves everything as it is.
    void Read(const cScriptValue& table);
    void UpdateSquares() {
        ownHorizontalSquared = ownHorizontal * ownHorizontal;
        enemyHorizontalSquared = enemyHorizontal * enemyHorizontal;
    }
};
