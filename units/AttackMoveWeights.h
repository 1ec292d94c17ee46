#pragma once
// The tactical weights of a ship's attack manoeuvres ("AttackMoveDirector" of the ship tuning): read
// once with the tuning, copied into each ship's navigator settings, where scripts may change them.

struct AttackMoveWeights {
    float myDamageWeight = 10.0f;
    float idealDistWeight = 4.0f;
    float nearbyEnemyWeight = 3.0f;
    float nearbyEnemyReference = 1000.0f;
    float nearestMoveDirWeight = 1.0f;
    float prevMoveDirWeight = 0.25f;
    float prevMoveDirRange = 1.0471976f;
};
