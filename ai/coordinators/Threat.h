#pragma once
// How hard the enemy presses on an object a party defends: the enemy strength near it less what
// does not count as a threat (torpedo boats, squadrons not out to attack) and less the own units
// that stand by there, and how many points its defence should have.
#include "ai/strategy/AiUnitDesc.h"

#include <cstdint>
#include <vector>

class SEntity;

struct Threat {
    float threat = 0.0f;
    // threat x importance
    float weight = 0.0f;
    float ownDefence = 0.0f;
    float enemyStrength = 0.0f;
    float discounted = 0.0f;
    // 1 + the object's "StrategicGain"
    float importance = 1.0f;
    float resourceRequired = 0.0f;
    // The enemy units near the object.
    std::vector<AiUnitDesc> attackers;
};

float ComputeThreat(int32_t party, SEntity* object, Threat* out);
