#pragma once
// The greedy composition of a skirmish attack group: each pass tries every candidate class as the
// next member, rates the group against the targets (attack plus support) and against their
// counter-attack, corrects the rating for the resources already spent, and adds the best class.
#include "ai/strategy/AiUnitDesc.h"

#include <cstdint>
#include <vector>

class MVehicleClass;

struct ComposeRequest {
    // The most the group may cost in the cost modes (island capture) and the amount to spend.
    float resourceLimit = 0.0f;
    float resourcePoints = 0.0f;
    // Where new members appear; used when distance < 0.
    float x = 0.0f;
    float z = 0.0f;
    // The members already in the group are weighted by the spawn-scene-units multiplier and lose
    // their random factor.
    bool scaleExisting = false;
    // When false, planes and other units never share a group.
    bool allowMixing = true;
    float distance = 100.0f;
    // The most members the caller's group may take; bounds the passes together with the
    // candidate count, since a class that costs nothing never spends the points.
    int32_t groupSizeLimit = 16;
};

// Appends the chosen classes to attackers; the attack value (attack plus support) of the group
// after the last chosen member, 0 when none was chosen.
float ComposeSkirmishAttackGroup(std::vector<AiUnitDesc>& attackers, const std::vector<AiUnitDesc>& targets,
                                 const std::vector<const MVehicleClass*>& candidates, const ComposeRequest& request);
// x times the summed "Cost" of the classes.
float ClassListCost(const std::vector<const MVehicleClass*>& classes, float x);
// The value of the first support entry of the active block for a's type supporting b's type; 0
// without one or outside the island-capture blocks.
float GetSupportValue(const MVehicleClass* a, const MVehicleClass* b);
